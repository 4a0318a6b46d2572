/*
 * Spawns a scene's nextbots, keeps the list of them, and lets the player take one over, alone or
 * in a room. Start and the room events lead to LoadAll, which either makes a nextbot on the spot
 * or asks the room spawner for it and leaves the id in `pendingSpawns` until Adopt claims it.
 * Nextbots enter the shared `nextbots` list through Append, not when they are instantiated, so
 * code needing them must wait for that. In a room the owner loads and retargets, while the other
 * members ask the owner for ids through SyncNextbots.
 */
#include "game/nextbots/NextbotsController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "game/common/IGameClock.h"
#include "game/common/IGameRules.h"
#include "game/common/RoomSession.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/nextbots/ScreenNoise.h"
#include "game/player/JoystickController.h"
#include "game/player/Player.h"

namespace game {

namespace {

struct OnlineState {
    bool online = false;
    bool owner = true;
};

OnlineState Online(engine::World& world) {
    const IRoomSession& room = session::Of(world);
    return {room.IsMultiplayer(), room.IsOwner()};
}

void SetActive(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace

NextbotsController::NextbotsController() {
    // The string has to match the one passed to Broadcast in JoinedRoom and RetrySyncNextbots.
    RegisterRemote("SyncNextbots", &NextbotsController::SyncNextbots);
}

void NextbotsController::Awake() {}

void NextbotsController::Start() {
    RegisterSingleton(world(), this);
    LoadAll();
    if (disableNBEditor) {
        // The new nextbots append themselves as they start: freeze them then.
        // Only the ones actually made: a template that made nothing must not leave a count
        // behind that would freeze nextbots loaded later.
        pendingFreeze = lastLoadCount;
        // Must follow LoadAll, which sets the count. With 3 nextbots made, the next three Append
        // calls freeze theirs and the third clears this flag.
        freezeOnStart = pendingFreeze > 0;
    }
    HookRoomEvents();
}

void NextbotsController::HookRoomEvents() {
    // Guards against subscribing twice, which would run each handler twice per event. The flag is
    // set only once a session is found, so a call made too early can be repeated.
    if (roomHooked) return;
    IRoomSession* room = session::Find(world());
    if (!room) return;
    roomHooked = true;
    // Tied to this controller: a controller destroyed before the room menu is no longer called.
    room->JoinRoomEvent().Subscribe(
        *this, [this](engine::IRoomTransport*, const std::string&, const std::string&) { JoinedRoom(); });
    room->OtherUserJoinRoomEvent().Subscribe(*this, [this](engine::IRoomTransport*, const std::string& user) {
        // A member who leaves and comes back starts with a fresh allowance of answers.
        answeredSync.erase(user);
        OtherJoinedRoom();
    });
    room->LeftRoomEvent().Subscribe(*this, [this](engine::IRoomTransport*) { LeftRoom(); });
}

void NextbotsController::Append(Nextbot* nextbot) {
    if (!nextbot) return;
    nextbots.emplace_back(nextbot);
    if (freezeOnStart && pendingFreeze > 0) {
        nextbot->freeze = true;
        if (--pendingFreeze == 0) freezeOnStart = false;
    }
}

// ---- Creating and removing ----

void NextbotsController::LoadAll() {
    // Drops the references only and destroys nothing; JoinedRoom and LeftRoom run DeleteAll first
    // for that.
    nextbots.clear();
    lastLoadCount = 0;
    const std::vector<NBInGame> chosen = NextbotsManager::nbsInGame(world());
    if (chosen.empty()) {
        SetActive(playAsNBButton.get(), false);
        return;
    }
    for (const NBInGame& entry : chosen)
        for (int i = 0; i < entry.count; ++i) {
            const std::size_t asked = pendingSpawns.size();
            // Adds 0 or 1. A networked spawn returns null but grows `pendingSpawns`, so it counts;
            // a failed template does neither and adds 0.
            lastLoadCount += InstantiateNextbot(entry.id) != nullptr || pendingSpawns.size() > asked;
        }
}

// Null has two meanings: the spawn was handed to the room and Adopt will finish it, or nothing
// could be made. LoadAll tells them apart by the size of `pendingSpawns`.
Nextbot* NextbotsController::InstantiateNextbot(int nbId) {
    const OnlineState state = Online(world());
    engine::GameObject* go = nullptr;
    const std::uint32_t ticket =
        state.online && spawner ? spawner(kMultiplayerPrefabName, transform().position()) : 0;
    if (ticket != 0) {
        // Adopt finds the id by this ticket, so the entry has to be stored before the object is
        // adopted; without it the object is taken for another client's.
        pendingSpawns[ticket] = nbId;
        return nullptr;
    }
    if (state.online && nextbotMultiplayerPrefab) {
        world().log().Warning("No room spawner for \"" + std::string(kMultiplayerPrefabName) +
                              "\"; the nextbot is made on this client only");
        go = world().Instantiate(nextbotMultiplayerPrefab);
    } else if (nextbotPrefab) {
        go = world().Instantiate(nextbotPrefab);
    }
    if (!go) {
        world().log().Error("Nextbots controller has no nextbot template; nextbot " + std::to_string(nbId) +
                            " was not made");
        return nullptr;
    }
    go->transform().SetParent(&transform(), true);
    Nextbot* nb = go->GetComponent<Nextbot>();
    if (!nb) {
        world().log().Error("The nextbot template makes no Nextbot component");
        return nullptr;
    }
    nb->SetMultiplayer(state.online);
    nb->SetIsOwnerNextbot(state.owner);
    nb->nextbotId = nbId;
    // Offline the player is the one target, so it is set here; in a room Retarget hands targets
    // out.
    if (!state.online)
        if (Player* player = Player::instance(world())) nb->SetTarget(&player->transform());
    return nb;
}

// Second half of a networked spawn: it does for the arrived object what InstantiateNextbot does
// for a local one. Ticket 0 skips the lookup and counts as a nextbot of another client.
void NextbotsController::Adopt(engine::GameObject& go, std::uint32_t ticket) {
    Nextbot* nb = go.GetComponent<Nextbot>();
    if (!nb) {
        world().log().Error("The networked nextbot template makes no Nextbot component");
        return;
    }
    go.transform().SetParent(&transform(), true);
    nb->SetMultiplayer(true);
    auto it = ticket ? pendingSpawns.find(ticket) : pendingSpawns.end();
    if (it == pendingSpawns.end()) {
        // Another client's nextbot: driven from there, its id comes from the owner.
        nb->SetIsOwnerNextbot(false);
        return;
    }
    // Ownership is read again here, since it may have changed between the request and the arrival.
    nb->SetIsOwnerNextbot(Online(world()).owner);
    nb->nextbotId = it->second;
    pendingSpawns.erase(it);
}

// An empty list counts as waiting, because the copies may not have been appended yet. References
// to destroyed nextbots are passed over.
bool NextbotsController::CopiesWaiting() const {
    if (nextbots.empty()) return true;
    for (const auto& ref : nextbots)
        if (Nextbot* nb = ref.get(); nb && !nb->nextbotAttribute) return true;
    return false;
}

void NextbotsController::DeleteAll() {
    for (auto& ref : nextbots)
        if (Nextbot* nb = ref.get()) world().Destroy(&nb->gameObject());
    nextbots.clear();
    ScreenNoise::AddNoise(0.0f);
}

// Separate from pausing: UnpauseAll does not clear `freeze`.
void NextbotsController::FreezeAll() {
    for (auto& ref : nextbots)
        if (Nextbot* nb = ref.get()) nb->freeze = true;
}

void NextbotsController::PauseAll() {
    // In a room pausing does nothing, as the other members go on playing.
    if (Online(world()).online) return;
    for (auto& ref : nextbots) {
        Nextbot* nb = ref.get();
        if (!nb) continue;
        nb->pause = true;
        nb->SetSoundEnabled(false);
        if (engine::NavMeshAgent* agent = nb->nma.get()) agent->SetEnabled(false);
    }
}

void NextbotsController::UnpauseAll() {
    if (Online(world()).online) return;
    for (auto& ref : nextbots) {
        Nextbot* nb = ref.get();
        if (!nb) continue;
        // Cleared before the sleep check, so that a nextbot asleep now is no longer paused when it
        // wakes.
        nb->pause = false;
        // A sleeping nextbot stays hidden, silent and still until its sleep ends.
        if (nb->isDreaming) continue;
        nb->SetSoundEnabled(true);
        if (engine::NavMeshAgent* agent = nb->nma.get()) agent->SetEnabled(true);
    }
}

void NextbotsController::ResetTargets() {
    // Fills the timer so that the next fixed step passes the threshold. With an interval of 5 and
    // a step of 0.02, 5.02 > 5 retargets at once.
    _chooseTargetTime = chooseTargetTime;
}

// ---- Playing as a nextbot ----

void NextbotsController::ControllingNextbot() {
    // Flips the wish only; in a room it is acted on by JoinedRoom, which starts WaitNextbotLoaded.
    isControllingNextbot = !isControllingNextbot;
    SetActive(controllingNextbotToggle.get(), isControllingNextbot);
}

void NextbotsController::SetControllingNextbot(int index) {
    if (index < 0 || index >= static_cast<int>(nextbots.size()) ||
        !nextbots[static_cast<std::size_t>(index)]) {
        world().log().Error("SetControllingNextbot: no nextbot at index " + std::to_string(index));
        return;
    }
    Player* player = Player::instance(world());
    if (!player) {
        world().log().Error("SetControllingNextbot: the scene has no player");
        return;
    }
    Nextbot* nb = nextbots[static_cast<std::size_t>(index)].get();

    // 1. Release the nextbot played so far.
    if (engine::GameObject* oldGo = player->controlableNextbot.get())
        if (Nextbot* old = oldGo->GetComponent<Nextbot>()) {
            engine::AudioSource* source = old->ad.get();
            if (source && !source->enabled()) old->RemoteToggleSound();
            // Detached from the player first, or the released nextbot would go on moving with it.
            old->transform().SetParent(nullptr, true);
            old->target.reset();
            old->SetIsControlling(false);
        }
    // 2 - 4.
    player->Teleport(nb->transform().position(), nb->transform().eulerAngles().y);
    player->controlableNextbot = &nb->gameObject();
    // A ratio to 18: a default speed of 18 gives 1, and 27 gives 1.5.
    player->defaultSpeedMultiplier = nb->defaultSpeed / 18.0f;
    // 5 - 6.
    nb->target.reset();
    nb->SetIsControlling(true);
    // Parented only after the player was moved to the nextbot's place; the other way round, the
    // teleport would carry the nextbot along. Zeroing the local pose then lines the two up
    // exactly.
    nb->transform().SetParent(&player->transform(), true);
    nb->transform().SetLocalPosition(engine::Vector3::zero());
    nb->transform().SetLocalRotation(engine::Quaternion::identity());
    // 7.
    if (engine::RawImage* icon = player->NBIcon.get())
        if (nb->nextbotAttribute) icon->texture = nb->nextbotAttribute->Picture();
}

void NextbotsController::SwitchControllingNB() {
    if (nextbots.empty()) return;
    controllingNBId += 1;
    // With three nextbots the index runs 0, 1, 2, 0. With one it stays 0, and the same nextbot is
    // released and taken again. The >= also covers a list that has shrunk.
    if (controllingNBId >= static_cast<int>(nextbots.size())) controllingNBId = 0;
    SetControllingNextbot(controllingNBId);
    if (Player* player = Player::instance(world())) player->CNBSoundButton(true);
}

// ---- Room ----

void NextbotsController::FixedUpdate() {
    Retarget();
    FocusCrowd();
}

void NextbotsController::FocusCrowd() {
    focusPoints.clear();
    const IRoomSession& room = session::Of(world());
    if (room.IsMultiplayer()) {
        for (IRoomAvatar* avatar : room.UsersInRoom())
            if (engine::Transform* at = avatar ? avatar->AvatarTransform() : nullptr)
                focusPoints.push_back(at->position());
    } else if (Player* player = Player::instance()) {
        focusPoints.push_back(player->transform().position());
    }
    if (auto* nav = world().TryService<engine::NavMesh>()) nav->SetDetailFocus(focusPoints);
}

void NextbotsController::Retarget() {
    const IRoomSession& room = session::Of(world());
    if (!room.IsMultiplayer() || !room.IsOwner() || room.UsersInRoom().empty()) return;
    _chooseTargetTime += world().time().fixedDeltaTime;
    if (!(_chooseTargetTime > chooseTargetTime)) return;
    // Reset before the checks below, so a round that finds nobody alive waits a full interval
    // before the next try.
    _chooseTargetTime = 0.0f;
    if (nextbots.size() == 1 && nextbots.front() && nextbots.front()->isControlling()) return;
    std::vector<IRoomAvatar*> alive = room.GetAliveUsers();
    if (alive.empty()) return;
    engine::Random& rng = world().random();
    for (auto& ref : nextbots) {
        Nextbot* nb = ref.get();
        if (!nb || nb->isControlling()) continue;
        // A lone survivor becomes everyone's target. Otherwise each nextbot has an even chance to
        // redraw and else keeps its target; with three alive, a given avatar is drawn with chance
        // 1/2 x 1/3 = 1/6.
        if (alive.size() == 1) {
            nb->SetTarget(alive.front()->AvatarTransform());
        } else if (rng.Range(0, 2) == 0) {
            const int i = rng.Range(0, static_cast<int>(alive.size()));
            nb->SetTarget(alive[static_cast<std::size_t>(i)]->AvatarTransform());
        }
    }
}

void NextbotsController::SyncNextbots() {
    if (!Online(world()).owner) return;
    // One answer per joining member: a member cannot make the owner flood the room.
    const std::string& asker = remoteSender();
    // The limit equals what one joining client sends: JoinedRoom asks once and RetrySyncNextbots
    // up to kSyncAttempts - 1 times more. Calls with an empty sender are not counted.
    if (!asker.empty() && ++answeredSync[asker] > kSyncAttempts) return;
    for (auto& ref : nextbots)
        if (Nextbot* nb = ref.get()) nb->BroadcastNextbotId(nb->nextbotId);
}

void NextbotsController::JoinedRoom() {
    // The nextbots from before the join go first, so they do not mix with the room's.
    DeleteAll();
    const OnlineState state = Online(world());
    if (state.owner)
        LoadAll();
    else {
        Broadcast("SyncNextbots");
        StartCoroutine(RetrySyncNextbots());
    }
    _chooseTargetTime = chooseTargetTime;
    if (isControllingNextbot && state.owner && !NextbotsManager::nbsInGame(world()).empty())
        StartCoroutine(WaitNextbotLoaded());
}

engine::Routine NextbotsController::RetrySyncNextbots() {
    // The owner's answer is lost when it reaches this client before the copies are built.
    for (int attempt = 1; attempt < kSyncAttempts; ++attempt) {
        // Waits before asking, since JoinedRoom has just sent the first request.
        co_await engine::WaitForSeconds{kSyncRetrySeconds};
        const OnlineState state = Online(world());
        // State is read after the wait: the client may have left, become the owner, or received
        // all its ids meanwhile.
        if (!state.online || state.owner || !CopiesWaiting()) co_return;
        Broadcast("SyncNextbots");
    }
}

// Networked nextbots appear some frames after LoadAll, so this polls each frame until one is
// listed and the local avatar exists.
engine::Routine NextbotsController::WaitNextbotLoaded() {
    while (nextbots.empty() || !session::Of(world()).LocalAvatar()) co_await engine::NextFrame{};
    SetControllingNextbot(0);
    // Old targets are dropped for the whole list; Retarget later gives new ones to the nextbots
    // nobody plays.
    for (auto& ref : nextbots)
        if (Nextbot* nb = ref.get()) nb->SetTarget(nullptr);
    Player* player = Player::instance(world());
    if (player) {
        const IGameRules* rules = IGameRules::instance(world());
        // Without rules the mode counts as other than 1, so the first two joystick buttons, or
        // fewer if the list is shorter, are hidden.
        if (!rules || rules->RunningGameMode() != 1)
            if (JoystickController* joystick = player->scr_JoystickController.get())
                for (std::size_t i = 0; i < 2 && i < joystick->button.size(); ++i)
                    if (engine::Image* b = joystick->button[i].get()) b->gameObject().SetActive(false);
        SetActive(player->healthPanel.get(), false);
        // Switching needs at least two nextbots to choose from.
        SetActive(player->switchNextbot.get(), nextbots.size() >= 2);
        if (engine::Image* sound = player->toggleSoundNextbot.get()) sound->gameObject().SetActive(true);
        if (engine::RawImage* icon = player->NBIcon.get()) icon->gameObject().SetActive(true);
        player->AddNoise(0.0f);
    }
    if (IGameClock* clock = IGameClock::instance(world())) clock->ResetTimer(true);
    if (IRoomAvatar* local = session::Of(world()).LocalAvatar()) local->SetControlling(true);
}

void NextbotsController::OtherJoinedRoom() {
    if (!isControllingNextbot) return;
    // Repeats the controlling state for the newcomer, who was not in the room when it was set.
    if (IRoomAvatar* local = session::Of(world()).LocalAvatar()) local->BroadcastControlling();
}

void NextbotsController::LeftRoom() {
    world().log().Info("Me Left room ");
    DeleteAll();
    // The same chosen list is loaded again, with the online state read anew for each nextbot.
    LoadAll();
}

}  // namespace game
