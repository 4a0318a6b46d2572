/*
 * Drives the voices of the sources in a World, either through an audio device or, for a voice
 * without a device id, on a software clock. Sources and listeners register here, and Start gives a
 * voice its clip, device id and buffer. Each late frame Update advances the voices, shapes their
 * gain and direction, applies the voice limit and pushes the result to the device. Device ids are
 * recycled through freeVoices, and id 0 means the voice has none. The device pointer is set from
 * Init until the destructor releases it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/audio/LibraryMessages.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

const char* AudioBackendName(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::Real:
            return "Real";
        case AudioBackend::Loopback:
            return "Loopback";
        case AudioBackend::Headless:
            return "Headless";
    }
    return "?";
}

namespace {
// Only the exact value "1" counts; "0", "true" or an empty value leave real audio on. Init asks
// this just for the Real backend, so a Loopback request is unaffected.
bool HeadlessForced() {
    const char* v = std::getenv("NB_HEADLESS_AUDIO");
    return v && std::strcmp(v, "1") == 0;
}
// The sign is dropped and the size limited: -1.5 plays as 1.5, 5 plays as 3, and 0 holds a
// clock-driven voice where it is. Advance, Push and ActiveVoices share this, so the clock, the
// device and the report agree.
float ClampPitch(float pitch) {
    return std::min(std::fabs(pitch), 3.0f);
}
// A device refuses an offset at or past the end of the buffer: stay on the last frame.
float DeviceOffset(const AudioVoice& voice) {
    // One second at 44100 Hz gives a last offset of about 0.99998 s. The inner max keeps the clamp
    // range valid for a clip of zero length, where this value would be negative.
    const double last = voice.clip->length() - 1.0 / voice.clip->frequency();
    return static_cast<float>(std::clamp(voice.time, 0.0, std::max(last, 0.0)));
}
}  // namespace

AudioSystem::AudioSystem(World& w) : world(w) {
    Init(w.options().headless ? AudioBackend::Headless : AudioBackend::Real);
}

AudioSystem::AudioSystem(World& w, AudioBackend wanted) : world(w) {
    Init(wanted);
}

// Tries the wanted backend and falls back to silence without failing. The active member starts as
// Headless and changes only once a device has opened, so backend() reports what really runs rather
// than what was asked for.
void AudioSystem::Init(AudioBackend wanted) {
    std::string error;
    if (wanted == AudioBackend::Real && HeadlessForced()) {
        world.log().Info("audio: NB_HEADLESS_AUDIO is set, running silent");
    } else if (wanted == AudioBackend::Real) {
        // What the sound libraries say while the device opens goes to our log, not stderr.
        audio::StderrCapture capture;
        device = audio::OpenPlaybackDevice(error);
        // Finish puts stderr back before anything is logged, so the log's own output cannot end up
        // in the capture file.
        const std::vector<std::string> said = capture.Finish();
        if (device) {
            active = AudioBackend::Real;
            for (const std::string& line : said) world.log().Info("audio library: " + line);
        } else {
            // Without a sound card the libraries' lines only say so at length: one line here.
            world.log().Info("audio: no sound card, running silent (" + error + ")");
        }
    } else if (wanted == AudioBackend::Loopback) {
        device = audio::OpenLoopbackDevice(kLoopbackFrequency, error);
        if (device)
            active = AudioBackend::Loopback;
        else
            world.log().Warning("audio: no loopback device, running silent (" + error + ")");
    } else {
        world.log().Info("audio: headless, running silent");
    }
    // The silent device stands in so that later calls need no separate headless path.
    if (!device) device = std::make_shared<audio::SilentDevice>();
    lateFrameLink = world.onLateFrame.Subscribe([this] { Update(world.time().unscaledDeltaTime); });
}

// The order matters. The frame callback goes first because it holds this pointer. Stopping the
// voices then returns their ids to freeVoices, so deleting that list covers the ids that were in
// use too, and only after that may the device go. Sources that outlive the system are left with a
// null system pointer and marked detached.
AudioSystem::~AudioSystem() {
    lateFrameLink.Disconnect();
    for (AudioSource* s : sources) {
        StopVoice(s->main);
        for (auto& v : s->oneShots) StopVoice(v);
        s->oneShots.clear();
        s->system = nullptr;
        s->detached = true;
    }
    sources.clear();
    if (device)
        for (unsigned id : freeVoices) device->DeleteVoice(id);
    freeVoices.clear();
    device.reset();
}

// The buffer must hold two floats per frame, so 512 frames need 1024 floats. On any other backend
// it is filled with zeros, and a null pointer or a count of zero or less is then tolerated.
bool AudioSystem::RenderLoopback(float* stereoOut, int frames) {
    if (active != AudioBackend::Loopback || !device) {
        if (stereoOut && frames > 0)
            std::fill(stereoOut, stereoOut + 2 * static_cast<std::size_t>(frames), 0.0f);
        return false;
    }
    return device->Render(stereoOut, frames);
}

// ---- Registration ----

void AudioSystem::Register(AudioSource* source) {
    // Registering twice keeps the first order number, which ApplyVoiceLimit uses to break ties.
    if (std::find(sources.begin(), sources.end(), source) != sources.end()) return;
    source->order = nextOrder++;
    sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    StopVoice(source->main);
    for (auto& v : source->oneShots) StopVoice(v);
    source->oneShots.clear();
    std::erase(sources, source);
}

void AudioSystem::RegisterListener(AudioListener* listener) {
    // The number is renewed even for a listener already in the list. ReadListener picks the
    // highest number among the enabled ones, so the listener registered last wins.
    listener->enabledOrder = nextOrder++;
    for (auto& l : listeners)
        if (l.get() == listener) return;
    listeners.emplace_back(listener);
}

// ---- Device voices ----

unsigned AudioSystem::AcquireVoice() {
    if (!device) return 0;
    if (!freeVoices.empty()) {
        unsigned id = freeVoices.back();
        freeVoices.pop_back();
        return id;
    }
    return device->NewVoice();
}

// The id is reset before it enters the free list, so the next voice to take it does not inherit
// the old settings.
void AudioSystem::ReleaseVoice(unsigned id) {
    if (!device || !id) return;
    device->ResetVoice(id);
    freeVoices.push_back(id);
}

// ---- Voice operations ----

void AudioSystem::Start(AudioSource& source, AudioVoice& voice, std::shared_ptr<AudioClip> clip,
                        double startTime) {
    // Whatever the voice was playing ends first, even when the new clip is null. The clip is taken
    // by value, so it survives this call when the caller passes the voice's own clip.
    StopVoice(voice);
    if (!clip) return;
    voice.clip = std::move(clip);
    voice.clipVersion = voice.clip->version();
    const double length = voice.clip->length();
    const bool looping = !voice.oneShot && source.loop;
    // A start at the very end (a random start time may land there) wraps or ends at once.
    voice.time = std::clamp(startTime, 0.0, length);
    // With a 2 s clip and start time 2, a looping source begins at 0, while any other voice stays
    // at 2, is not played below and is ended by the next Advance.
    if (voice.time >= length && looping) voice.time = 0.0;
    voice.playing = true;
    voice.paused = false;
    voice.priorityMuted = false;
    if (device) {
        voice.deviceVoice = AcquireVoice();
        if (voice.deviceVoice) {
            // OpenAL places only mono buffers in space, so any 3D share needs the mono copy. The
            // choice is made once per start: a later change of spatialBlend does not swap the
            // buffer until the voice is started again.
            voice.monoCopy = source.spatialBlend > 0.0f;
            voice.buffer = voice.clip->DeviceBuffer(device, voice.monoCopy);
            if (!voice.buffer) {
                ReleaseVoice(voice.deviceVoice);
                voice.deviceVoice = 0;  // the clip runs on the clock instead
            }
        }
        if (voice.deviceVoice) {
            device->SetBuffer(voice.deviceVoice, *voice.buffer);
            device->SetOffset(voice.deviceVoice, DeviceOffset(voice));
        }
    }
    // Start can run between frames, so the listener is read afresh and gain, position and pitch
    // reach the device before Play; otherwise the first moments would sound with default settings.
    // The voice limit is not applied here, so a new voice can exceed maxVoices until the next
    // Update.
    ReadListener();
    Shape(source, voice);
    Push(source, voice, looping);
    // Left unplayed at its end, the device voice reads as finished on the next update.
    if (voice.deviceVoice && voice.time < length) device->Play(voice.deviceVoice);
}

// Returns the voice to its idle state and may be called on one that is already idle. The device
// voice is released before the buffer reference is dropped, so the buffer is not freed while still
// attached. One-shots stay in their source's list; the caller removes them.
void AudioSystem::StopVoice(AudioVoice& voice) {
    if (voice.deviceVoice) ReleaseVoice(voice.deviceVoice);
    voice.deviceVoice = 0;
    voice.buffer.reset();
    voice.clip.reset();
    voice.playing = false;
    voice.paused = false;
    voice.priorityMuted = false;
    voice.time = 0;
}

void AudioSystem::SetPaused(AudioVoice& voice, bool paused) {
    if (!voice.playing || voice.paused == paused) return;
    // The time is stored while the old state still holds, so a voice keeps its place across the
    // pause.
    voice.time = VoiceTime(voice);
    voice.paused = paused;
    if (!voice.deviceVoice) return;
    if (paused)
        device->Pause(voice.deviceVoice);
    else
        device->Play(voice.deviceVoice);
}

// Does nothing on a stopped voice. Seeking a clock-driven voice to the clip's end makes the next
// Advance finish or wrap it, whereas a device voice is placed on its last frame.
void AudioSystem::Seek(AudioVoice& voice, double seconds) {
    if (!voice.playing || !voice.clip) return;
    voice.time = std::clamp(seconds, 0.0, static_cast<double>(voice.clip->length()));
    if (!voice.deviceVoice) return;
    device->SetOffset(voice.deviceVoice, DeviceOffset(voice));
}

double AudioSystem::VoiceTime(const AudioVoice& voice) const {
    if (!voice.playing) return 0.0;
    if (!voice.deviceVoice) return voice.time;
    // A stopped OpenAL source reports offset 0, so the time stored last is returned instead.
    if (device->State(voice.deviceVoice) == audio::VoiceState::Stopped) return voice.time;
    return device->Offset(voice.deviceVoice);
}

// ---- The frame ----

void AudioSystem::ReadListener() {
    // References whose listener is gone are dropped first, since the loop below dereferences each
    // entry. With no enabled listener, sources are heard from the world origin, unrotated.
    std::erase_if(listeners, [](const Ref<AudioListener>& l) { return !l; });
    AudioListener* best = nullptr;
    for (auto& l : listeners)
        if (l->isActiveAndEnabled() && (!best || l->enabledOrder > best->enabledOrder)) best = l.get();
    if (best) {
        listenerPos = best->transform().position();
        listenerRot = best->transform().rotation();
    } else {
        listenerPos = Vector3::zero();
        listenerRot = Quaternion::identity();
    }
}

bool AudioSystem::Advance(AudioVoice& voice, bool looping, float pitch, float deltaSeconds) {
    if (!voice.playing || !voice.clip) return false;
    // This test has to precede the device state check: a paused device voice is not Playing and
    // would be taken for a finished one.
    if (voice.paused) return true;
    const double length = voice.clip->length();
    if (voice.deviceVoice) {
        if (device->State(voice.deviceVoice) != audio::VoiceState::Playing) return false;
        const float t = device->Offset(voice.deviceVoice);
        voice.time = t;
        if (voice.clipVersion != voice.clip->version()) {
            // New samples (a recording ring, a rebuilt tone): play on from the same place.
            voice.clipVersion = voice.clip->version();
            if (auto fresh = voice.clip->DeviceBuffer(device, voice.monoCopy)) {
                // OpenAL refuses to change the buffer of a source that is playing or paused, hence
                // the stop. The old buffer is released by the move below, once the device voice
                // has switched to the new one.
                device->Stop(voice.deviceVoice);
                device->SetBuffer(voice.deviceVoice, *fresh);
                voice.buffer = std::move(fresh);
                device->SetOffset(voice.deviceVoice, t);
                device->Play(voice.deviceVoice);
            }
        }
        return true;
    }
    voice.time += static_cast<double>(deltaSeconds) * ClampPitch(pitch);
    if (voice.time >= length) {
        // For a 2 s loop at 1.9 s, a 0.1 s frame at pitch 2 gives 2.1, which wraps to 0.1. A clip
        // of zero length ends even when looping, because fmod by zero yields NaN.
        if (!looping || length <= 0) return false;
        voice.time = std::fmod(voice.time, length);
    }
    return true;
}

void AudioSystem::Shape(const AudioSource& source, AudioVoice& voice) {
    // The inverse rotation brings the world offset into the listener's frame, which Place expects.
    const Vector3 offset = Quaternion::Inverse(listenerRot) * (source.transform().position() - listenerPos);
    const float rolloff = audio::RolloffGain(source.rolloffMode, source.customRolloffCurve,
                                             offset.magnitude(), source.minDistance, source.maxDistance);
    const audio::Placement place = audio::Place(offset, source.spatialBlend, source.panStereo, rolloff);
    // Volume 0.5, scale 1, attenuation 0.25 and master 1 give 0.125. Only the source volume is
    // capped at 1, so a larger scale or master volume can lift the gain above 1.
    voice.gain = Mathf::Clamp01(source.volume) * std::max(voice.volumeScale, 0.0f) * place.attenuation *
                 std::max(masterVolume, 0.0f);
    voice.pan = place.pan;
    voice.devicePosition[0] = place.alPosition.x;
    voice.devicePosition[1] = place.alPosition.y;
    voice.devicePosition[2] = place.alPosition.z;
    // The component lookup is skipped while no filter is on. The clamp's lower end of 10 keeps an
    // active filter's cutoff apart from 0, which means no filter.
    const auto* filter = filtersOn > 0 ? source.GetComponent<AudioLowPassFilter>() : nullptr;
    voice.lowpassCutoff = filter && filter->isActiveAndEnabled()
                              ? Mathf::Clamp(filter->cutoffFrequency, 10.0f, 22000.0f)
                              : 0.0f;
}

void AudioSystem::Push(const AudioSource& source, AudioVoice& voice, bool looping) {
    if (!voice.deviceVoice) return;
    // Muted voices play on at gain 0 instead of stopping, so their time keeps running and they
    // return at the right place.
    const bool silent = source.mute || voice.priorityMuted;
    device->SetParams(voice.deviceVoice, silent ? 0.0f : voice.gain, ClampPitch(source.pitch),
                      voice.devicePosition, looping);
    if (device->hasLowpass()) {
        // A gain of 1 is sent when no filter applies, which undoes the filtering of an earlier
        // frame.
        device->SetLowpass(voice.deviceVoice, voice.lowpassCutoff > 0
                                                  ? AudioLowPassFilter::HighFrequencyGain(voice.lowpassCutoff)
                                                  : 1.0f);
    } else if (voice.lowpassCutoff > 0 && !efxMissingLogged) {
        efxMissingLogged = true;
        world.log().Info("audio: the sound device has no EFX, low-pass filters play unfiltered");
    }
}

void AudioSystem::ApplyVoiceLimit() {
    audible.clear();
    for (AudioSource* s : sources) {
        auto consider = [&](AudioVoice& v, std::size_t index) {
            // Cleared for every voice before choosing, so one muted last frame can return. Paused,
            // muted and zero-gain voices take no slot.
            v.priorityMuted = false;
            if (v.playing && !v.paused && !s->mute && v.gain > 0.0f)
                audible.push_back({&v, std::clamp(s->priority, 0, 256), s->order, index});
        };
        consider(s->main, 0);
        for (std::size_t i = 0; i < s->oneShots.size(); ++i) consider(s->oneShots[i], i + 1);
    }
    const auto kept = static_cast<std::size_t>(std::max(maxVoices, 0));
    if (audible.size() <= kept) return;
    // Order and index tell every two voices apart, so the voices that keep sounding are the
    // same whichever way the rest are ordered: a partial selection does.
    std::nth_element(audible.begin(), audible.begin() + static_cast<std::ptrdiff_t>(kept), audible.end(),
                     [](const VoiceCandidate& a, const VoiceCandidate& b) {
                         // Lower numbers win, then louder voices. With two slots and voices of
                         // priority 0, 128 and 128 at gains 1, 0.2 and 0.5, the one at 0.2 is
                         // muted.
                         if (a.priority != b.priority) return a.priority < b.priority;
                         if (a.voice->gain != b.voice->gain) return a.voice->gain > b.voice->gain;
                         if (a.order != b.order) return a.order < b.order;
                         return a.index < b.index;
                     });
    for (std::size_t i = kept; i < audible.size(); ++i) audible[i].voice->priorityMuted = true;
}

// Works in three passes. All voices are advanced and shaped first because the limit compares gains
// across sources, and pushing comes last because it reads the priorityMuted flags the limit sets.
// A source that is dead or disabled loses its voices, paused ones included.
void AudioSystem::Update(float deltaSeconds) {
    ReadListener();
    // By index: a log handler reached from here may add sources.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i];
        if (!s->IsAlive() || !s->isActiveAndEnabled()) {
            StopVoice(s->main);
            for (auto& v : s->oneShots) StopVoice(v);
            s->oneShots.clear();
            continue;
        }
        // Giving a source another clip ends the one it played.
        if (s->main.playing && s->main.clip != s->clip) StopVoice(s->main);
        if (s->main.playing && !Advance(s->main, s->loop, s->pitch, deltaSeconds)) StopVoice(s->main);
        for (auto& v : s->oneShots)
            if (!Advance(v, false, s->pitch, deltaSeconds)) StopVoice(v);
        // Finished one-shots are removed here, before ApplyVoiceLimit stores pointers into this
        // vector; erasing between that call's collecting and its marking would leave them
        // dangling.
        std::erase_if(s->oneShots, [](const AudioVoice& v) { return !v.playing; });

        if (s->main.playing) Shape(*s, s->main);
        for (auto& v : s->oneShots) Shape(*s, v);
    }
    ApplyVoiceLimit();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i];
        if (s->main.playing) Push(*s, s->main, s->loop);
        for (auto& v : s->oneShots) Push(*s, v, false);
    }
}

std::vector<AudioVoiceInfo> AudioSystem::ActiveVoices() const {
    std::vector<AudioVoiceInfo> out;
    for (const AudioSource* s : sources) {
        auto add = [&](const AudioVoice& v) {
            if (!v.playing || !v.clip) return;
            AudioVoiceInfo info;
            info.source = s;
            info.clipName = v.clip->name();
            info.oneShot = v.oneShot;
            // The time is read live from the device, while gain, pan and cutoff are the values
            // from the voice's last Shape.
            info.time = static_cast<float>(VoiceTime(v));
            info.pitch = ClampPitch(s->pitch);
            info.priorityMuted = v.priorityMuted;
            info.muted = s->mute || v.priorityMuted;
            info.gain = info.muted ? 0.0f : v.gain;
            info.pan = v.pan;
            info.paused = v.paused;
            info.lowpassCutoff = v.lowpassCutoff;
            out.push_back(std::move(info));
        };
        add(s->main);
        for (const auto& v : s->oneShots) add(v);
    }
    return out;
}

}  // namespace engine
