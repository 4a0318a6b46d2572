#pragma once
// The one rule for a scene's single component of a kind (its player, its timer, its online
// state ...), per World. A kind derives from SceneSingleton<T> and names the scene object that
// carries it in `static constexpr const char* kSingletonObject` ("" when it is only ever found
// once it registered). `T::instance(world)` then answers
//  1. the T that registered itself with RegisterSingleton (usually in Start), while it lives,
//  2. else, for a named kind, the T on the active object of that name (and caches it),
//  3. else nullptr.
// T may be an interface that a component implements: the registration is kept per T.
// Components pass their own World (`Player::instance(world())`); `T::instance()` is for code
// that runs outside one, in the current World.
#include "engine/core/World.h"

namespace engine {

template <class T>
class SceneSingleton {
public:
    static T* instance(World& world) { return world.Singleton<T>(T::kSingletonObject); }
    static T* instance() {
        World* world = World::Current();
        return world ? instance(*world) : nullptr;
    }

    // Makes `self` the T of `world`, found first from now on.
    static void RegisterSingleton(World& world, T* self) { world.SetSingleton<T>(self); }
};

}  // namespace engine
