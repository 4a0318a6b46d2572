// A program with no window and no sound, as the room server is: it links only nb_core,
// nb_net, nb_physics and the audio service with its silent backend, and uses each of them.
// The test beside it checks that no window, GL or sound library symbol came along.
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Protocol.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

int main() {
    engine::WorldOptions options;
    options.echoLogToStderr = false;
    engine::World world(options);
    engine::WorldScope scope(world);
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
    // Silent: the sound still runs on the frame clock.
    world.Service<engine::AudioSystem>();
    auto* source = floor->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Create("tone", 44100, 1, 44100);
    source->Play();
    world.RunFrames(2);
    const bool playing = source->isPlaying();
    engine::RaycastHit hit;
    const bool hitFloor =
        world.Service<engine::PhysicsWorld>().Raycast({0, 5, 0}, engine::Vector3::down(), 10.0f, hit);

    const auto bytes = engine::net::Encode(engine::net::Message{engine::net::Hello{}});
    const bool decoded = engine::net::Decode(bytes).message.has_value();
    if (!hitFloor || !decoded || !playing) {
        std::fprintf(stderr, "probe: ray %d, message %d, sound %d\n", hitFloor, decoded, playing);
        return 1;
    }
    return 0;
}
