/*
 * Builds the avatar's object tree and wires its pieces to MultiplayerAvatar and AvatarAnimator.
 * MakeAvatarTemplate returns a Prefab whose function fills the given root, so nothing in it may
 * depend on one particular user. Positions are local to the parent: the root is at the feet, while
 * the head mesh, flashlight and voice hang on one Head object and turn with it.
 */
#include "game/multiplayer/AvatarTemplate.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Content.h"
#include "game/multiplayer/AvatarAnimator.h"
#include "game/multiplayer/MultiplayerAvatar.h"

namespace game {
namespace {

// Makes a coloured box around `at` in the parent's space; each call gets its own mesh and
// material.
engine::GameObject* Part(engine::World& world, engine::GameObject& parent, const std::string& name,
                         engine::Vector3 size, engine::Vector3 at, engine::Color color) {
    engine::GameObject* part = world.CreateGameObject(name, &parent.transform());
    part->transform().SetLocalPosition(at);
    part->AddComponent<engine::MeshFilter>()->mesh = engine::MeshData::Box(size);
    part->AddComponent<engine::MeshRenderer>()->material = std::make_shared<engine::Material>(color, name);
    return part;
}

}  // namespace

engine::Prefab MakeAvatarTemplate(engine::World& world) {
    // Loaded once here and captured, so building an avatar reads no file.
    auto click = engine::AudioClip::LoadFile(ContentPath(world, "sounds/ui/Click.ogg"), world.log());
    return engine::Prefab{
        kAvatarTemplateName, [click](engine::GameObject& root) {
            engine::World& w = root.world();
            root.SetTag("Avatar");
            auto* avatar = root.AddComponent<MultiplayerAvatar>();
            // The body is a unit box scaled to its height; the crouch squashes it.
            engine::GameObject* body =
                Part(w, root, "Body", {0.34f, 2.0f, 0.24f}, {0, 0.55f, 0}, engine::Color::white());
            // The 2.0 high mesh times 0.55 is 1.1 high and, centred at 0.55, stands on the ground.
            // CrouchBody relies on this mesh height when it sets scale and position to the same
            // number.
            body->transform().SetLocalScale({1, 0.55f, 1});
            engine::GameObject* head = w.CreateGameObject("Head", &root.transform());
            head->transform().SetLocalPosition({0, 1.25f, 0});
            engine::GameObject* headMesh =
                Part(w, *head, "Head Mesh", {0.3f, 0.3f, 0.3f}, {0, 0.15f, 0}, engine::Color::white());
            // The head's front face is at z 0.15; the eyes reach from 0.145 to 0.165 and so stand
            // out of it. They have their own renderer, so recolouring the head leaves them dark.
            Part(w, *headMesh, "Eyes", {0.22f, 0.05f, 0.02f}, {0, 0.03f, 0.155f}, {0.05f, 0.05f, 0.05f, 1});
            auto* anim = root.AddComponent<AvatarAnimator>();
            // This object is the hip joint at height 0.5 and the mesh hangs below it, so the
            // animator's rotation swings the foot instead of turning the leg about its middle.
            engine::GameObject* left = w.CreateGameObject("Left Leg", &root.transform());
            left->transform().SetLocalPosition({-0.09f, 0.5f, 0});
            Part(w, *left, "Left Leg Mesh", {0.12f, 0.5f, 0.12f}, {0, -0.25f, 0}, {0.2f, 0.2f, 0.25f, 1});
            engine::GameObject* right = w.CreateGameObject("Right Leg", &root.transform());
            right->transform().SetLocalPosition({0.09f, 0.5f, 0});
            Part(w, *right, "Right Leg Mesh", {0.12f, 0.5f, 0.12f}, {0, -0.25f, 0}, {0.2f, 0.2f, 0.25f, 1});
            anim->leftLeg = &left->transform();
            anim->rightLeg = &right->transform();

            auto* capsule = root.AddComponent<engine::CapsuleCollider>();
            // Fits the figure, whose head mesh ends at 1.25 + 0.15 + 0.15 = 1.55.
            capsule->center = {0, 0.8f, 0};
            capsule->radius = 0.2f;
            capsule->height = 1.6f;

            engine::GameObject* flObject = w.CreateGameObject("Flashlight", &head->transform());
            flObject->transform().SetLocalPosition({0, 0.1f, 0.2f});
            auto* fl = flObject->AddComponent<engine::Light>();
            fl->type = engine::Light::Spot;
            fl->range = 20.0f;
            fl->spotAngle = 60.0f;
            fl->intensity = 1.5f;
            // Stays off until a ToggleFL from the possessor switches it on.
            flObject->SetActive(false);

            auto* sounds = root.AddComponent<engine::AudioSource>();
            sounds->spatialBlend = 1.0f;
            sounds->maxDistance = 30.0f;
            engine::GameObject* voiceObject = w.CreateGameObject("Voice", &head->transform());
            auto* voice = voiceObject->AddComponent<engine::AudioSource>();
            voice->spatialBlend = 1.0f;
            voice->maxDistance = 25.0f;
            auto* filter = voiceObject->AddComponent<engine::AudioLowPassFilter>();
            filter->cutoffFrequency = 1200.0f;
            // StepCopy switches the filter on when the way between speaker and listener is
            // blocked.
            filter->SetEnabled(false);
            root.AddComponent<engine::NetworkTransform>();

            avatar->body = body;
            avatar->avatarHeadMesh = headMesh;
            avatar->avatarHead = &head->transform();
            avatar->collider = capsule;
            avatar->FL = fl;
            avatar->anim = anim;
            avatar->animSpeed = 0.1f;  // a run covers about 0.12 m a step
            avatar->ad = sounds;
            avatar->voice = voice;
            avatar->voiceFilter = filter;
            avatar->flClips = {click, click};
            avatar->myColor = engine::Color::white();
            avatar->layerIgnore = engine::Layers::Mask(engine::Layers::IgnoreRaycast);
        }};
}

}  // namespace game
