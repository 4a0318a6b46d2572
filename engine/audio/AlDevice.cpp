/*
 * Plays sound through OpenAL, either on the default output or on a loopback device that renders
 * into memory on request. Opening a device creates its context and looks up the optional low-pass
 * filter; voices are then AL sources named by number, with 0 standing for no voice. AL works on
 * whichever context is current, so the methods that touch voices or buffers first select their
 * own. Buffers refer back to their device weakly and so may outlive it.
 */
#include "engine/audio/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>

namespace engine::audio {

// Extension functions looked up at run time. The render function is set only for a loopback
// device, and the filter functions only where the device offers EFX.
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

// Returns null with the error filled in when something fails; the destructor then frees whatever
// had been opened. A device without filters still counts as opened.
std::shared_ptr<AlDevice> AlDevice::OpenPlayback(std::string& error) {
    std::shared_ptr<AlDevice> d(new AlDevice());
    d->entry = std::make_unique<Entry>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device) {
        error = "no output device could be opened";
        return nullptr;
    }
    if (!d->CreateContext(nullptr, error)) return nullptr;
    // No rate was asked for, so the one the device settled on is read back.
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
    // These are looked up without a device, because they are what opens and checks one.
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
    // Asked before the context is created, since the attributes below demand exactly this format.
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

// Null attributes leave the choice of format to the library. The new context is made current at
// once, because the two settings below apply to the current context only.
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

// Relies on CreateContext having made the context current. The filter is stored only once every
// step has worked, so a nonzero efxFilter tells the other methods that filtering is available.
void AlDevice::InitEfx() {
    if (!alcIsExtensionPresent(Dev(device), "ALC_EXT_EFX")) return;
    entry->genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    entry->deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    entry->filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    entry->filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    if (!entry->genFilters || !entry->deleteFilters || !entry->filteri || !entry->filterf) return;
    // AL keeps an error until it is read, so an old one is cleared here or it would be blamed on
    // the next call.
    alGetError();
    ALuint f = 0;
    entry->genFilters(1, &f);
    if (alGetError() != AL_NO_ERROR || f == 0) return;
    entry->filteri(f, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    // The filter type may be refused even where filters exist, so the unused filter is given back.
    if (alGetError() != AL_NO_ERROR) {
        entry->deleteFilters(1, &f);
        return;
    }
    efxFilter = f;
}

// Copes with a device that was only partly opened. The filter goes while its context is current,
// the context is released before it is destroyed, and the device closes last.
AlDevice::~AlDevice() {
    if (context) {
        MakeCurrent();
        if (efxFilter) entry->deleteFilters(1, &efxFilter);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context));
    }
    if (device) alcCloseDevice(Dev(device));
}

// Switches only when another context is current, so calling it before each operation costs little
// and two devices can be used side by side.
void AlDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != Ctx(context)) alcMakeContextCurrent(Ctx(context));
}

// Mixes the next stretch of sound into out, which must hold two floats per frame: 512 frames fill
// 1024 floats. The loopback check also guards renderSamples, which is null on a playback device.
bool AlDevice::Render(float* out, int frames) const {
    if (!loopback || !out || frames <= 0) return false;
    MakeCurrent();
    entry->renderSamples(Dev(device), out, frames);
    return true;
}

namespace {

// An AL buffer owned by clips and the voices playing it; deleted with its device's context
// current, or forgotten when the device is gone already.
struct AlBuffer final : DeviceBuffer {
    std::weak_ptr<const AlDevice> device;
    ALuint id = 0;
    ~AlBuffer() override {
        if (!id) return;
        // Locking keeps the device alive until the buffer has been deleted.
        if (auto d = device.lock()) {
            d->MakeCurrent();
            alDeleteBuffers(1, &id);
        }
    }
};

}  // namespace

std::shared_ptr<AudioDevice> OpenPlaybackDevice(std::string& error) {
    return AlDevice::OpenPlayback(error);
}

std::shared_ptr<AudioDevice> OpenLoopbackDevice(int frequency, std::string& error) {
    return AlDevice::OpenLoopback(frequency, error);
}

// Returns 0 when AL has no source to give, and the other voice methods accept that 0 and do
// nothing.
unsigned AlDevice::NewVoice() {
    MakeCurrent();
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return 0;
    // Positions are taken relative to the listener, and the zero rolloff below keeps distance from
    // changing the volume.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    return s;
}

void AlDevice::DeleteVoice(unsigned voice) {
    if (!voice) return;
    MakeCurrent();
    alSourceStop(voice);
    // Done after the stop, as AL refuses to change the buffer of a playing source. It also frees
    // the buffer, which AL will not delete while a source holds it.
    alSourcei(voice, AL_BUFFER, 0);
    if (efxFilter) alSourcei(voice, AL_DIRECT_FILTER, AL_FILTER_NULL);
    alDeleteSources(1, &voice);
}

// Brings a used voice back to a neutral state without giving up its source. Gain, pitch and
// position keep their old values until SetParams is called.
void AlDevice::ResetVoice(unsigned voice) {
    if (!voice) return;
    MakeCurrent();
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    // An offset set on a stopped source takes effect at its next play, so a leftover one would
    // start the next sound partway in.
    alSourcef(voice, AL_SEC_OFFSET, 0.0f);
    SetLowpass(voice, 1.0f);
}

// The count covers the samples of both channels: one second of stereo at 44100 Hz is 88200
// samples, or 176400 bytes. AL copies the data, so the caller may free it afterwards.
std::shared_ptr<DeviceBuffer> AlDevice::MakeBuffer(const std::int16_t* samples, std::size_t count,
                                                   int channels, int frequency) {
    if (channels != 1 && channels != 2) return nullptr;
    MakeCurrent();
    auto buffer = std::make_shared<AlBuffer>();
    buffer->device = weak_from_this();
    alGetError();
    alGenBuffers(1, &buffer->id);
    if (alGetError() != AL_NO_ERROR) {
        // Keeps the destructor from deleting a buffer that was never made.
        buffer->id = 0;
        return nullptr;
    }
    alBufferData(buffer->id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                 static_cast<ALsizei>(count * sizeof(std::int16_t)), frequency);
    // Here the AL buffer does exist, and the destructor deletes it as the pointer goes out of
    // scope.
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return buffer;
}

void AlDevice::SetBuffer(unsigned voice, const DeviceBuffer& buffer) {
    if (!voice) return;
    MakeCurrent();
    // The cast requires a buffer made by MakeBuffer of this class. The voice gets only its AL
    // number, so someone must keep the buffer object while the voice uses it.
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(static_cast<const AlBuffer&>(buffer).id));
}

void AlDevice::Play(unsigned voice) {
    if (!voice) return;
    MakeCurrent();
    alSourcePlay(voice);
}

void AlDevice::Pause(unsigned voice) {
    if (!voice) return;
    MakeCurrent();
    alSourcePause(voice);
}

void AlDevice::Stop(unsigned voice) {
    if (!voice) return;
    MakeCurrent();
    alSourceStop(voice);
}

VoiceState AlDevice::State(unsigned voice) const {
    if (!voice) return VoiceState::Stopped;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // A source that has never played is in a fourth AL state, which also counts as stopped.
    return state == AL_PLAYING  ? VoiceState::Playing
           : state == AL_PAUSED ? VoiceState::Paused
                                : VoiceState::Stopped;
}

float AlDevice::Offset(unsigned voice) const {
    if (!voice) return 0.0f;
    MakeCurrent();
    float t = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &t);
    return t;
}

void AlDevice::SetOffset(unsigned voice, float seconds) {
    if (!voice) return;
    MakeCurrent();
    alSourcef(voice, AL_SEC_OFFSET, seconds);
}

// The position is an offset from the listener, as set up in NewVoice.
void AlDevice::SetParams(unsigned voice, float gain, float pitch, const float position[3], bool looping) {
    if (!voice) return;
    MakeCurrent();
    alSourcef(voice, AL_GAIN, gain);
    alSourcef(voice, AL_PITCH, pitch);
    alSourcefv(voice, AL_POSITION, position);
    alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

// Dulls a voice by lowering its high frequencies: 0.25 leaves the lows at full gain and cuts the
// highs to a quarter. Without filter support the voice simply plays unfiltered.
void AlDevice::SetLowpass(unsigned source, float gainHf) {
    if (!efxFilter || !source) return;
    MakeCurrent();
    // Full gain needs no filter, so any earlier one is detached.
    if (gainHf >= 1.0f) {
        alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    // AL copies the filter's values when it is attached, so one filter object serves all.
    entry->filterf(efxFilter, AL_LOWPASS_GAIN, 1.0f);
    entry->filterf(efxFilter, AL_LOWPASS_GAINHF, std::clamp(gainHf, 0.0f, 1.0f));
    // Must come after both values are set, and again after each change, because a source keeps the
    // values from the moment of attaching.
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(efxFilter));
}

}  // namespace engine::audio
