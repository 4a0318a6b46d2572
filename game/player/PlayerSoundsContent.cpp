/*
 * Builds the step and named sound tables once per World and hands out the same shared sets on
 * later calls. Paths are put together from the surface tags, and Load turns each list of paths
 * into decoded clips.
 */
#include "game/player/PlayerSoundsContent.h"

#include "engine/audio/AudioClip.h"
#include "game/common/Content.h"

namespace game {

namespace {
constexpr int kStepsPerSurface = 4;

// Files that fail to load are dropped, not kept as null entries, so the result can be shorter than
// the list or empty.
AudioClips Load(engine::World& world, const std::vector<std::string>& relativePaths) {
    AudioClips clips;
    for (const auto& rel : relativePaths)
        if (auto clip = engine::AudioClip::LoadFile(ContentPath(world, rel), world.log()))
            clips.push_back(clip);
    return clips;
}
}  // namespace

const std::vector<std::string>& StepSurfaceTags() {
    static const std::vector<std::string> tags{"Concrete", "Grass", "Wood", "Metal"};
    return tags;
}

PlayerSoundTables& LoadPlayerSoundTables(engine::World& world) {
    auto& tables = world.Statics<PlayerSoundTables>();
    if (tables.loaded) return tables;
    // Set before decoding, so files that failed are not tried again on the next call.
    tables.loaded = true;

    AudioClips jump = Load(world, {"sounds/player/Jump.ogg"});
    AudioClips land = Load(world, {"sounds/player/Land.ogg"});
    // "Default" must stay first: lookups fall back to index 0 for a tag they don't know.
    std::vector<std::string> surfaces{"Default"};
    surfaces.insert(surfaces.end(), StepSurfaceTags().begin(), StepSurfaceTags().end());
    for (const auto& surface : surfaces) {
        auto set = std::make_shared<StepSoundsAttributes>();
        set->name = surface;
        std::vector<std::string> walk;
        // For "Grass" this gives Grass_0.ogg to Grass_3.ogg.
        for (int i = 0; i < kStepsPerSurface; ++i)
            walk.push_back("sounds/steps/" + surface + "_" + std::to_string(i) + ".ogg");
        set->adClipWalk = Load(world, walk);
        // Copies pointers only; all surfaces share the same decoded jump and landing clips.
        set->adClipJump = jump;
        set->adClipFall = land;
        tables.steps.push_back(set);
    }

    // The order matters for the first entry alone: "Hurt" at index 0 answers for unknown names.
    const std::pair<const char*, const char*> named[] = {
        {"Hurt", "sounds/player/Hurt.ogg"}, {"Respawn", "sounds/player/Respawn.ogg"},
        {"Fall", "sounds/player/Fall.ogg"}, {"Pickup", "sounds/items/Pickup.ogg"},
        {"Key", "sounds/items/Key.ogg"},    {"Medkit", "sounds/items/Medkit.ogg"},
        {"Win", "sounds/items/Win.ogg"},
    };
    for (const auto& [name, path] : named) {
        auto set = std::make_shared<PlayerSoundsAttributes>();
        set->name = name;
        set->sound = Load(world, {path});
        tables.named.push_back(set);
    }
    return tables;
}

}  // namespace game
