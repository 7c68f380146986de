/*
 * Keeps one process-wide services record, first filled with defaults that play no sound and no
 * animation. installGameServices rebinds the sound calls to the audio manager and animation
 * playback to the registry. Registry playback reuses actions: each play is retained in a bounded
 * list and run again once nothing else holds it. prepareRegisteredPlays fills that list ahead of
 * time. reset restores the defaults and releases the kept actions.
 */
#include "game/arena/dzArenaServices.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/stats/dzStats.h"

namespace {

dzArenaServices defaults()
{
    dzArenaServices services;
    // Reads currentGameSetup on every call, so a mode changed after start-up is seen.
    services.gameMode = [] { return static_cast<int32_t>(currentGameSetup.gameMode); };
    services.playEvent = [](const std::string&) { return -1; };
    services.stopEvent = [](int32_t) {};
    services.setEventParameter = [](int32_t, const dzAudioParameter&) {};
    services.setEventVolume = [](int32_t, float) {};
    services.triggerCue = [](int32_t, const std::string&) {};
    // Removing the sprite keeps a sprite that was meant to vanish after its animation from staying
    // on screen forever.
    services.playAnimation
        = [](engine::Sprite* sprite, const std::string&, bool, int, bool removeWhenDone, float) {
              if (removeWhenDone && sprite) {
                  sprite->removeFromParent();
              }
              return false;
          };
    services.random = [] { return static_cast<int>(dzRandom::next()); };
    services.unlockAchievement = [](int index) { ::unlockAchievement(index); };
    services.playEventAt = [](const std::string&, const std::vector<dzAudioParameter>&, float) { return -1; };
    services.playLoop = [](const std::string&) {};
    services.setLoopParameter = [](const std::string&, const dzAudioParameter&) {};
    services.stopLoop = [](const std::string&) {};
    services.preparePlays = [](const std::string&, int, bool) {};
    // Every call builds a new Animate, so each caller that chains it gets its own action.
    services.animationAction = [](const std::string& name) -> engine::FiniteTimeAction* {
        engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(name);
        return animation ? engine::Animate::create(animation) : nullptr;
    };
    return services;
}

// An action playRegisteredAnimation made or readied, kept to be run again:
// one that only this list holds is done and runs on no sprite. Only plays of
// the registry's own animation are kept (one with a delay of its own runs a
// copy); it stays alive while the action holds it, so its address names it.
struct KeptPlay {
    engine::Animation* animation = nullptr;
    bool forever = false;
    bool removeWhenDone = false;
    engine::Action* action = nullptr;

    // All three values must match, because makePlay builds a different action for each pair of
    // flags.
    bool plays(const engine::Animation* other, bool otherForever, bool otherRemoveWhenDone) const
    {
        return animation == other && forever == otherForever && removeWhenDone == otherRemoveWhenDone;
    }
};

// Enough for every play of a busy round at once; beyond it plays are made and let go.
constexpr std::size_t kMaxKeptPlays = 256;

// The kept plays, each retained by the list: the services' reset lets them
// go, and so does the list's end with the program.
class KeptPlayList {
public:
    KeptPlayList() = default;
    KeptPlayList(const KeptPlayList&) = delete;
    KeptPlayList& operator=(const KeptPlayList&) = delete;
    // Runs at program exit and drops the list's holds on any plays still kept.
    ~KeptPlayList() { release(); }

    void release()
    {
        for (KeptPlay& kept : plays) {
            // keepPlay added exactly one retain per entry, and this removes it. An action still
            // running on a sprite stays alive through the sprite's own hold.
            kept.action->release();
        }
        plays.clear();
    }

    std::vector<KeptPlay> plays;
};

KeptPlayList& keptPlayList()
{
    static KeptPlayList list;
    return list;
}

std::vector<KeptPlay>& keptPlays()
{
    return keptPlayList().plays;
}

void releaseKeptPlays()
{
    keptPlayList().release();
}

engine::Action* idlePlay(engine::Animation* animation, bool forever, bool removeWhenDone)
{
    for (KeptPlay& kept : keptPlays()) {
        // A count of 1 means only the list holds the action. A play made this frame still has the
        // autorelease pool's hold, and a running play has its sprite's hold, so neither is picked.
        // The first match in the list is returned.
        if (kept.plays(animation, forever, removeWhenDone) && kept.action->getReferenceCount() == 1) {
            return kept.action;
        }
    }
    return nullptr;
}

// Keeps the play while the list has room.
void keepPlay(engine::Animation* animation, bool forever, bool removeWhenDone, engine::Action* action)
{
    // When the list is full, the action gets no retain and lives only while a sprite runs it.
    if (keptPlays().size() < kMaxKeptPlays) {
        action->retain();
        keptPlays().push_back({ animation, forever, removeWhenDone, action });
    }
}

// A new, autoreleased play of the animation.
engine::Action* makePlay(engine::Animation* animation, bool forever, bool removeWhenDone)
{
    // With forever set, removeWhenDone is ignored. Otherwise removeWhenDone appends a call that
    // removes the node with clean-up after the last frame.
    engine::ActionInterval* animate = engine::Animate::create(animation);
    if (forever) {
        return engine::RepeatForever::create(animate);
    }
    if (removeWhenDone) {
        return engine::Sequence::create(animate,
            engine::CallFuncN::create([](engine::Node* node) { node->removeFromParentAndCleanup(true); }), nullptr);
    }
    return animate;
}

void prepareRegisteredPlays(const std::string& name, int plays, bool removeWhenDone)
{
    // An unknown name readies nothing.
    engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(name);
    if (!animation) {
        return;
    }
    // Idle: held by this list only, or readied this frame (still in the
    // autorelease pool) and never run.
    int idle = 0;
    for (const KeptPlay& kept : keptPlays()) {
        if (kept.plays(animation, false, removeWhenDone)
            && (kept.action->getReferenceCount() == 1 || !kept.action->getOriginalTarget())) {
            ++idle;
        }
    }
    // Stops at the list's capacity, so fewer plays than asked may be ready.
    for (; idle < plays && keptPlays().size() < kMaxKeptPlays; ++idle) {
        keepPlay(animation, false, removeWhenDone, makePlay(animation, false, removeWhenDone));
    }
}

bool playRegisteredAnimation(engine::Sprite* sprite, const std::string& name, bool forever, int tag,
    bool removeWhenDone, float delayPerFrame)
{
    // A null sprite skips the lookup and returns false, and there is nothing to remove.
    engine::Animation* animation = sprite ? dzAnimationRegistry::getInstance()->getAnimation(name) : nullptr;
    if (!animation) {
        if (removeWhenDone && sprite) {
            sprite->removeFromParent();
        }
        return false;
    }
    // The key in the list is the registry animation's address. A play of a clone would never match
    // it, so it is run without being kept.
    if (delayPerFrame > 0.0f) {
        // A delay of its own: a play of a copy, let go when done.
        engine::Animation* copy = animation->clone();
        copy->setDelayPerUnit(delayPerFrame);
        engine::Action* action = makePlay(copy, forever, removeWhenDone);
        action->setTag(tag);
        sprite->runAction(action);
        return true;
    }
    // An idle kept play is run again on this sprite. Only when none is idle is a new play made,
    // and it is kept if the list has room.
    engine::Action* action = idlePlay(animation, forever, removeWhenDone);
    if (!action) {
        action = makePlay(animation, forever, removeWhenDone);
        keepPlay(animation, forever, removeWhenDone, action);
    }
    // The tag is set on every run because a reused action may still carry the tag of an earlier
    // caller.
    action->setTag(tag);
    sprite->runAction(action);
    return true;
}

} // namespace

dzArenaServices& dzArenaServices::get()
{
    // Filled from defaults on the first call.
    static dzArenaServices services = defaults();
    return services;
}

void dzArenaServices::reset()
{
    get() = defaults();
    // The record is replaced first, so the installed functions are gone before the kept plays are
    // released.
    releaseKeptPlays();
}

void dzArenaServices::installGameServices()
{
    // Only the sound and animation members are rebound. gameMode, random, unlockAchievement and
    // animationAction keep whatever they held.
    dzArenaServices& services = get();
    services.playEvent
        = [](const std::string& path) { return dzAudioManager::getInstance()->playEvent(path); };
    services.setEventParameter = [](int32_t handle, const dzAudioParameter& parameter) {
        dzAudioManager::getInstance()->setEventParameter(handle, parameter);
    };
    services.setEventVolume
        = [](int32_t handle, float volume) { dzAudioManager::getInstance()->setEventVolume(handle, volume); };
    services.triggerCue = [](int32_t handle, const std::string& cue) {
        dzAudioManager::getInstance()->triggerCue(handle, cue);
    };
    services.stopEvent = [](int32_t handle) { dzAudioManager::getInstance()->stopEvent(handle); };
    services.playAnimation = playRegisteredAnimation;
    services.preparePlays = prepareRegisteredPlays;
    services.playEventAt
        = [](const std::string& path, const std::vector<dzAudioParameter>& parameters, float depth) {
              return dzAudioManager::getInstance()->playEvent(path, parameters, depth);
          };
    services.playLoop = [](const std::string& path) {
        // Checking first keeps a loop that is already playing from being started a second time.
        if (!dzAudioManager::getInstance()->isLoopPlaying(path)) {
            dzAudioManager::getInstance()->playLoop(path);
        }
    };
    services.setLoopParameter = [](const std::string& path, const dzAudioParameter& parameter) {
        dzAudioManager::getInstance()->setLoopParameter(path, parameter);
    };
    services.stopLoop = [](const std::string& path) { dzAudioManager::getInstance()->stopLoop(path); };
}
