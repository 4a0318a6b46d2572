/*
 * Saves a mono clip to disk through libsndfile and can then give an Ogg file a fixed serial
 * number. WriteOgg and WriteWav differ only in the format and quality they hand to WriteWith.
 * SetOggSerial is a separate step for the caller to run on a finished Ogg file: it loads the whole
 * file, patches it page by page and writes it back.
 */
#include "tools/sounds/OggWriter.h"

#include <sndfile.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace sounds {

namespace {

bool WriteWith(const std::string& path, const Buffer& samples, int format, double quality,
               std::string& error) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot open " + path + " for writing: " + sf_strerror(nullptr);
        return false;
    }
    // Only the Vorbis format takes this quality setting, and it must be set before the first
    // samples are written.
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS)
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const sf_count_t written = sf_write_float(file, samples.data(), sf_count_t(samples.size()));
    const int closed = sf_close(file);
    // Closing flushes what is left, so a write error may show only there; both results count.
    if (written != sf_count_t(samples.size()) || closed != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Ogg's CRC-32: the polynomial is used unreflected, starting from 0 with no final inversion, so a
// zlib-style crc32 gives other values.
uint32_t OggCrc(const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

void PutLe32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(v >> (8 * i));
}

}  // namespace

bool WriteOgg(const std::string& path, const Buffer& samples, std::string& error, double quality) {
    return WriteWith(path, samples, SF_FORMAT_OGG | SF_FORMAT_VORBIS, quality, error);
}

bool WriteWav(const std::string& path, const Buffer& samples, std::string& error) {
    return WriteWith(path, samples, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.0, error);
}

bool SetOggSerial(const std::string& path, uint32_t serial, std::string& error) {
    std::vector<unsigned char> bytes;
    {
        // Has its own scope, so that the file is closed before it is opened again for writing.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path;
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t pos = 0;
    while (pos + 27 <= bytes.size()) {
        unsigned char* page = bytes.data() + pos;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
            error = path + ": not an Ogg page at byte " + std::to_string(pos);
            return false;
        }
        const size_t segments = page[26];
        if (pos + 27 + segments > bytes.size()) break;
        size_t bodySize = 0;
        for (size_t s = 0; s < segments; ++s) bodySize += page[27 + s];
        // Each segment byte is a length: 255, 255 and 10 give a body of 520 and a page of 27 + 3 +
        // 520 = 550 bytes.
        const size_t pageSize = 27 + segments + bodySize;
        if (pos + pageSize > bytes.size()) {
            error = path + ": truncated Ogg page";
            return false;
        }
        PutLe32(page + 14, serial);
        // The checksum covers the whole page with its own field as zero, so that field is cleared
        // first, and the sum is taken only once the serial is in place.
        PutLe32(page + 22, 0);
        PutLe32(page + 22, OggCrc(page, pageSize));
        pos += pageSize;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sounds
