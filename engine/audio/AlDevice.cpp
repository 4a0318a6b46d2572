#include "engine/audio/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>

namespace engine::audio {

struct AlDevice::Entry {
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
};

namespace {
ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

std::shared_ptr<AlDevice> AlDevice::OpenPlayback(std::string& error) {
    std::shared_ptr<AlDevice> d(new AlDevice());
    d->entry = std::make_unique<Entry>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device) {
        error = "no output device could be opened";
        return nullptr;
    }
    if (!d->CreateContext(nullptr, error)) return nullptr;
    ALCint freq = 0;
    alcGetIntegerv(Dev(d->device), ALC_FREQUENCY, 1, &freq);
    d->mixFrequency = freq;
    d->InitEfx();
    return d;
}

std::shared_ptr<AlDevice> AlDevice::OpenLoopback(int frequency, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "the OpenAL library has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    std::shared_ptr<AlDevice> d(new AlDevice());
    d->entry = std::make_unique<Entry>();
    d->entry->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !d->entry->renderSamples) {
        error = "the loopback entry points are missing";
        return nullptr;
    }
    d->device = open(nullptr);
    d->loopback = true;
    if (!d->device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    if (!supported(Dev(d->device), frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error = "the loopback device cannot render stereo float at " + std::to_string(frequency) + " Hz";
        return nullptr;
    }
    // No HRTF: tests read plain left/right panning.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!d->CreateContext(attributes, error)) return nullptr;
    d->mixFrequency = frequency;
    d->InitEfx();
    return d;
}

bool AlDevice::CreateContext(const int* attributes, std::string& error) {
    context = alcCreateContext(Dev(device), attributes);
    if (!context) {
        error = "no audio context could be created";
        return false;
    }
    MakeCurrent();
    // Attenuation and Doppler are computed by the audio service; AL only pans and mixes.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    return true;
}

void AlDevice::InitEfx() {
    if (!alcIsExtensionPresent(Dev(device), "ALC_EXT_EFX")) return;
    entry->genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    entry->deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    entry->filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    entry->filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    if (!entry->genFilters || !entry->deleteFilters || !entry->filteri || !entry->filterf) return;
    alGetError();
    ALuint f = 0;
    entry->genFilters(1, &f);
    if (alGetError() != AL_NO_ERROR || f == 0) return;
    entry->filteri(f, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    if (alGetError() != AL_NO_ERROR) {
        entry->deleteFilters(1, &f);
        return;
    }
    efxFilter = f;
}

AlDevice::~AlDevice() {
    if (context) {
        MakeCurrent();
        if (efxFilter) entry->deleteFilters(1, &efxFilter);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context));
    }
    if (device) alcCloseDevice(Dev(device));
}

void AlDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != Ctx(context)) alcMakeContextCurrent(Ctx(context));
}

bool AlDevice::Render(float* out, int frames) const {
    if (!loopback || !out || frames <= 0) return false;
    MakeCurrent();
    entry->renderSamples(Dev(device), out, frames);
    return true;
}

unsigned AlDevice::NewSource() const {
    MakeCurrent();
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return 0;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    return s;
}

void AlDevice::DeleteSource(unsigned source) const {
    if (!source) return;
    MakeCurrent();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (efxFilter) alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    alDeleteSources(1, &source);
}

void AlDevice::SetDirectLowpass(unsigned source, float gainHf) const {
    if (!efxFilter || !source) return;
    MakeCurrent();
    if (gainHf >= 1.0f) {
        alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    // AL copies the filter's values when it is attached, so one filter object serves all.
    entry->filterf(efxFilter, AL_LOWPASS_GAIN, 1.0f);
    entry->filterf(efxFilter, AL_LOWPASS_GAINHF, std::clamp(gainHf, 0.0f, 1.0f));
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(efxFilter));
}

AlBuffer::~AlBuffer() {
    if (!id) return;
    if (auto d = device.lock()) {
        d->MakeCurrent();
        alDeleteBuffers(1, &id);
    }
}

}  // namespace engine::audio
