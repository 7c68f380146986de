#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/ui/dzMenu.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/MenuStage.h"

#include <string>

namespace tvtest {

// A drawing test on the generated Resources folder with the game's resident
// sheets and animations registered, as the menus have them, and every sound
// recorded, and the scene running. Controls and mouse events go through the
// director's dispatcher.
class WidgetTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        dzMenu::backHeld = false;
        _director->getEventDispatcher()->setEnabled(true);
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
        loadSpriteSheets();
        registerGameAnimations();
        // The director enters the scene on the first frame with a time step.
        frame();
        ASSERT_TRUE(_scene->isRunning());
    }

    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths({});
        dzMenu::backHeld = false;
        DrawingTest::TearDown();
    }

    bool control(kDzControl code, bool pressed)
    {
        return dzInputDispatcher::dispatchControl(code, pressed, -1);
    }
    void tap(kDzControl code)
    {
        control(code, true);
        control(code, false);
    }
    bool mouse(engine::EventMouse::MouseEventType type, const engine::Vec2& point)
    {
        return sendMouse(_director->getEventDispatcher(), type, point);
    }
    // Button down and up at a world point.
    void click(const engine::Vec2& point)
    {
        mouse(engine::EventMouse::MouseEventType::MOUSE_DOWN, point);
        mouse(engine::EventMouse::MouseEventType::MOUSE_UP, point);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // Whether the sprite shows the named frame of the loaded sheets.
    static bool shows(const engine::Sprite* sprite, const std::string& frameName)
    {
        return sprite->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
    }

    AudioRecorder audio;
};

} // namespace tvtest
