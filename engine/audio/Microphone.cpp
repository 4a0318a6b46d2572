/*
 * Records from OpenAL capture devices, or from scripted devices fed by code, into an AudioClip.
 * Start creates a Recording keyed by device name and hands out its clip while recording goes on.
 * Captured samples arrive through Poll each late frame and scripted ones through Feed; both end in
 * Write, which moves the position. Poll also ends one-time recordings that are full.
 */
#include "engine/audio/Microphone.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/World.h"

namespace engine {

// Has no destructor that closes the capture device, so code that drops a Recording must stop and
// close it first, as End and the Microphone destructor do.
struct Microphone::Recording {
    std::shared_ptr<AudioClip> clip;
    ALCdevice* capture = nullptr;  // nullptr for a scripted device
    bool loop = false;
    int position = 0;
    std::vector<std::int16_t> pcm;
    std::vector<float> floats;
};

Microphone::Microphone(World& w) : world(w) {
    const char* forced = std::getenv("NB_HEADLESS_AUDIO");
    // Turns off real capture only; scripted devices work either way.
    realDevices = !w.options().headless && !(forced && std::strcmp(forced, "1") == 0);
    lateFrameLink = w.onLateFrame.Subscribe([this] { Poll(); });
}

Microphone::~Microphone() {
    lateFrameLink.Disconnect();
    for (auto& [name, r] : recordings)
        if (r->capture) {
            alcCaptureStop(r->capture);
            alcCaptureCloseDevice(r->capture);
        }
}

std::vector<std::string> Microphone::devices() const {
    std::vector<std::string> out;
    if (realDevices && alcIsExtensionPresent(nullptr, "ALC_EXT_CAPTURE")) {
        // A list of names, each ending in a NUL, the list ending in an empty name.
        const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
        // The list "A\0BC\0\0" yields "A" and "BC": each step skips a name and its NUL, and the
        // empty name ends the loop.
        for (const ALCchar* p = list; p && *p; p += std::strlen(p) + 1) out.emplace_back(p);
    }
    out.insert(out.end(), scripted.begin(), scripted.end());
    return out;
}

std::string Microphone::Resolve(const std::string& deviceName) const {
    // An empty name means the first device listed at the time of the call, real ones before
    // scripted ones. The result is empty when there are none.
    if (!deviceName.empty()) return deviceName;
    auto all = devices();
    return all.empty() ? std::string() : all.front();
}

std::shared_ptr<AudioClip> Microphone::Start(const std::string& deviceName, bool loop, int lengthSec,
                                             int frequency) {
    // These limits also keep the sample count within int: 3600 s at 96000 Hz is 345,600,000. A
    // rejected call leaves a running recording untouched.
    if (lengthSec < 1 || lengthSec > 3600 || frequency < 8000 || frequency > 96000) {
        world.log().Error("microphone: bad recording length " + std::to_string(lengthSec) +
                          " s or frequency " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    const std::string name = Resolve(deviceName);
    if (name.empty()) {
        world.log().Warning("microphone: no capture device");
        return nullptr;
    }
    // Ends a recording already running on this device, so the device is closed before it is opened
    // again. If a later step fails, that earlier recording is still gone.
    End(name);
    auto r = std::make_unique<Recording>();
    r->loop = loop;
    r->clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
    if (!r->clip) {
        world.log().Error("microphone: recording too long");
        return nullptr;
    }
    const bool isScripted = std::find(scripted.begin(), scripted.end(), name) != scripted.end();
    if (!isScripted) {
        if (!realDevices) {
            world.log().Warning("microphone: no capture device '" + name + "'");
            return nullptr;
        }
        // Half a second of device buffer: the frame loop reads it far more often.
        r->capture = alcCaptureOpenDevice(name.c_str(), static_cast<ALCuint>(frequency), AL_FORMAT_MONO16,
                                          std::max(frequency / 2, 1024));
        if (!r->capture) {
            world.log().Warning("microphone: cannot open capture device '" + name + "'");
            return nullptr;
        }
        alcCaptureStart(r->capture);
    }
    auto clip = r->clip;
    recordings[name] = std::move(r);
    return clip;
}

void Microphone::End(const std::string& deviceName) {
    auto it = recordings.find(Resolve(deviceName));
    if (it == recordings.end()) return;
    if (it->second->capture) {
        alcCaptureStop(it->second->capture);
        alcCaptureCloseDevice(it->second->capture);
    }
    recordings.erase(it);
}

bool Microphone::IsRecording(const std::string& deviceName) const {
    return recordings.count(Resolve(deviceName)) > 0;
}

int Microphone::GetPosition(const std::string& deviceName) const {
    auto it = recordings.find(Resolve(deviceName));
    return it == recordings.end() ? 0 : it->second->position;
}

void Microphone::AddScriptedDevice(std::string name) {
    if (name.empty() || std::find(scripted.begin(), scripted.end(), name) != scripted.end()) return;
    scripted.push_back(std::move(name));
}

void Microphone::Feed(const std::string& deviceName, const float* samples, int count) {
    auto it = recordings.find(Resolve(deviceName));
    // Samples are accepted only for a running scripted recording; one with a capture device is
    // filled by Poll alone.
    if (it == recordings.end() || it->second->capture || !samples || count <= 0) return;
    Write(*it->second, samples, count);
}

void Microphone::Write(Recording& r, const float* samples, int count) {
    const int length = r.clip->samples();
    // In a clip of 10 samples at position 8, a block of 6 is cut to 2 for a one-time recording,
    // which then rests at 10, and later writes do nothing. A looping one passes on all 6 and
    // continues at 4.
    if (!r.loop) count = std::min(count, length - r.position);
    if (count <= 0) return;
    r.clip->SetData(samples, count, r.position);
    r.position = (r.position + count) % length;
    // A one-time recording stops when its clip is full (the position then rests at its end).
    if (!r.loop && r.position == 0) r.position = length;
}

void Microphone::Poll() {
    // Names are collected first because End erases from the map, which would invalidate the loop's
    // iterator. A full scripted recording thus still counts as recording until the next Poll.
    std::vector<std::string> finished;
    for (auto& [name, r] : recordings) {
        if (!r->capture) {
            if (!r->loop && r->position >= r->clip->samples()) finished.push_back(name);
            continue;
        }
        ALCint available = 0;
        alcGetIntegerv(r->capture, ALC_CAPTURE_SAMPLES, 1, &available);
        if (available <= 0) continue;
        r->pcm.resize(static_cast<std::size_t>(available));
        alcCaptureSamples(r->capture, r->pcm.data(), available);
        // Converts signed 16-bit samples to floats from -1 to just under 1: 16384 becomes 0.5.
        // Both vectors belong to the recording, so their memory is reused between frames.
        r->floats.resize(r->pcm.size());
        for (std::size_t i = 0; i < r->pcm.size(); ++i)
            r->floats[i] = static_cast<float>(r->pcm[i]) / 32768.0f;
        Write(*r, r->floats.data(), available);
        if (!r->loop && r->position >= r->clip->samples()) finished.push_back(name);
    }
    for (const auto& name : finished) End(name);
}

}  // namespace engine
