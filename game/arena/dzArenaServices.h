#pragma once

#include "game/app/audio/dzAudioManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Sprite;
} // namespace engine

// The game services the arena reaches for but does not own: the game setup's
// mode, sound events, animation playback from the animation registry and the
// game's random source. The application installs the real ones at start-up;
// each member has a quiet default so the arena runs without them (tests
// install their own and call reset when done).
struct dzArenaServices {
    // kDzGameMode of the round: 0 arcade, 1 campaign, 2 versus, 3 co-op.
    // Default: the mode of currentGameSetup.
    std::function<int32_t()> gameMode;
    // Starts a one-shot sound event by path; its handle, or -1 when nothing
    // plays. Default: -1.
    std::function<int32_t(const std::string&)> playEvent;
    // Stops a playing event by the handle playEvent gave. Default: nothing.
    std::function<void(int32_t)> stopEvent;
    // Sets one parameter of a playing event by its handle. Default: nothing.
    std::function<void(int32_t, const dzAudioParameter&)> setEventParameter;
    // Sets the volume (0 to 1) of a playing event by its handle, only while
    // sound effects are on. Default: nothing.
    std::function<void(int32_t, float)> setEventVolume;
    // Triggers a cue ("keyOff") on a playing event. Default: nothing.
    std::function<void(int32_t, const std::string&)> triggerCue;
    // Plays the registered animation of that name on the sprite as an action
    // with the tag: once, or forever; a delayPerFrame above 0 plays a clone
    // at that many seconds per frame. With removeWhenDone the sprite removes
    // itself (with clean-up) after the last frame. Returns false when nothing
    // plays. Default (no frame animation yet): plays nothing, removes at once
    // a sprite that was to remove itself.
    std::function<bool(engine::Sprite* sprite, const std::string& animation, bool forever, int tag,
        bool removeWhenDone, float delayPerFrame)>
        playAnimation;
    // The game's random source, a non-negative int. Default: dzRandom::next.
    std::function<int()> random;
    // Unlocks the achievement of that index. Default: the stats store's
    // unlockAchievement.
    std::function<void(int)> unlockAchievement;
    // Starts a one-shot sound event with its parameters, placed at depth
    // (0 is at the listener); its handle, or -1. Default: -1.
    std::function<int32_t(
        const std::string& path, const std::vector<dzAudioParameter>& parameters, float depth)>
        playEventAt;
    // Loops named by their event path: starts one unless it plays, sets one
    // of its parameters, stops it. Default: nothing.
    std::function<void(const std::string& path)> playLoop;
    std::function<void(const std::string& path, const dzAudioParameter& parameter)> setLoopParameter;
    std::function<void(const std::string& path)> stopLoop;
    // One pass of the registered animation of that name as a new,
    // autoreleased action, for callers that chain it; null when there is
    // none. Default: built from the animation registry.
    std::function<engine::FiniteTimeAction*(const std::string& animation)> animationAction;

    // Readies that many plays of the registered animation of that name, played
    // once (removing their sprite at the end with removeWhenDone), so that
    // as many at once later make nothing new. Default: nothing.
    std::function<void(const std::string& animation, int plays, bool removeWhenDone)> preparePlays;

    // The process-wide set, holding the defaults until something is installed.
    static dzArenaServices& get();
    // Puts every default back.
    static void reset();
    // Binds sounds to the audio manager and animations to the animation
    // registry: the game's own services.
    static void installGameServices();
};
