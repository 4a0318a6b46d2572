// Writes mono clips as Ogg Vorbis (or WAV) through libsndfile, byte-for-byte reproducibly.
#pragma once

#include <string>

#include "tools/sounds/Dsp.h"

namespace sounds {

// Writes `samples` at kRate. Returns false and fills `error` on failure.
bool WriteOgg(const std::string& path, const Buffer& samples, std::string& error, double quality = 0.4);
bool WriteWav(const std::string& path, const Buffer& samples, std::string& error);

// libsndfile gives each Ogg stream a random serial number; this rewrites it to `serial`
// in every page and fixes the page checksums, so the same input gives the same file.
bool SetOggSerial(const std::string& path, uint32_t serial, std::string& error);

}  // namespace sounds
