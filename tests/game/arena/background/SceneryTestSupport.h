#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/dzGameSetup.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/traps/dzTrap.h"
#include "tests/game/arena/ArenaResourceTest.h"

#include <deque>
#include <string>

namespace tvtest {

// A carrier as the scenery sees it: a trap on one of the rails.
class RailProbe : public dzTrap {
public:
    explicit RailProbe(bool bottom)
        : bottom(bottom)
    {
    }
    bool isOnBottomRail() const override { return bottom; }
    bool bottom;
};

// The generated resources with the game's animations registered, a random
// source that hands out the scripted draws and then `fallback`, and actions
// stepped without drawing. currentGameSetup is put back when the test ends.
class SceneryTest : public ArenaResourceTest {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override
    {
        ArenaResourceTest::SetUp();
        savedSetup = currentGameSetup;
        currentGameSetup = dzGameSetup();
        registerGameAnimations();
        dzArenaServices::reset();
        dzArenaServices::get().random = [this] {
            if (draws.empty()) {
                return fallback;
            }
            const int draw = draws.front();
            draws.pop_front();
            return draw;
        };
        // The scene enters on the first frame; only then do actions run.
        frame();
    }

    void TearDown() override
    {
        dzArenaServices::reset();
        currentGameSetup = savedSetup;
        ArenaResourceTest::TearDown();
    }

    // Runs the actions of everything on stage for that long, in fixed steps.
    // As in the game, an action's first step only starts its clock, so a new
    // action ends one step after its duration.
    void stepActions(float seconds)
    {
        engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
        for (float elapsed = 0.0f; elapsed < seconds - kStep * 0.5f; elapsed += kStep) {
            actions->update(kStep);
        }
    }

    // "event_cart_object_arrived" with a carrier of that rail.
    static void carrierArrives(bool bottom)
    {
        auto* carrier = new RailProbe(bottom);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "event_cart_object_arrived", static_cast<engine::Node*>(carrier));
        carrier->release();
    }

    static void loadSheet(const std::string& plist)
    {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }

    static bool hasFrame(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }

    static bool shows(const engine::Node* node, const std::string& frameName)
    {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        return sprite && frame && sprite->isFrameDisplayed(frame);
    }

    std::deque<int> draws;
    int fallback = 0;
    dzGameSetup savedSetup;
};

} // namespace tvtest
