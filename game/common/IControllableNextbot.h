#pragma once
// What the player's controls reach of the nextbot it steers while playing as one (the
// nextbots' Nextbot implements it): the sound switch of its interface.
namespace game {

class IControllableNextbot {
public:
    virtual ~IControllableNextbot() = default;
    // Switches the nextbot's sound on or off on every client of the room.
    virtual void RemoteToggleSound() = 0;
    // Whether the nextbot's sound plays now.
    virtual bool SoundEnabled() const = 0;
};

}  // namespace game
