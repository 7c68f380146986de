#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventMouse.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuItem.h"
#include "platform/fmod/System.h"
#include "tests/engine/director/DirectorTestSupport.h"

#include <string>
#include <vector>

namespace tvtest {

// Sends one mouse event of the first button at a design point; true when a listener stopped it.
inline bool sendMouse(engine::EventDispatcher* dispatcher, engine::EventMouse::MouseEventType type,
    const engine::Vec2& point, float scrollY = 0.0f)
{
    engine::EventMouse event(type);
    event.setMouseButton(0);
    event.setCursorPosition(point.x, point.y);
    event.setScrollData(0.0f, scrollY);
    dispatcher->dispatchEvent(&event);
    return event.isStopped();
}

// The menus' world without a window: a fresh director (scheduler, action
// manager, event dispatcher) on a stepped clock, a window of 1138 x 640 points
// as the design resolution gives the game, and a running scene. Controls go
// out as "DZ_EVENT_CONTROL" with a dzControlInput, mouse events as EventMouse
// at design points, both through the director's dispatcher as the input
// polling sends them; step() runs one frame of exactly 1/60 s, after which
// listeners registered meanwhile hear events.
//
// The destructor ends the director, empties the pool and lets go of a back
// press a test left held (dzMenu::backHeld). One stage at a time.
class MenuStage {
public:
    static constexpr float kWindowWidth = 1138.0f;
    static constexpr float kWindowHeight = 640.0f;

    MenuStage()
    {
        purgeDirector();
        dzMenu::backHeld = false;
        engine::Director* director = engine::Director::getInstance();
        director->setFrameClock(&_clock);
        director->setWinSizeInPoints(engine::Size(kWindowWidth, kWindowHeight));
        director->getEventDispatcher()->setEnabled(true);
        _scene = engine::Scene::create();
        director->runWithScene(_scene);
        // The first pass measures no time; the second enters the scene.
        director->mainLoop();
        step();
    }

    ~MenuStage()
    {
        if (engine::Director* director = engine::Director::existingInstance()) {
            director->setFrameClock(nullptr);
        }
        purgeDirector();
        dzMenu::backHeld = false;
    }

    MenuStage(const MenuStage&) = delete;
    MenuStage& operator=(const MenuStage&) = delete;

    engine::Scene* scene() const { return _scene; }
    engine::EventDispatcher* dispatcher() const
    {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // One director frame of exactly 1/60 s (scheduler, actions, scene switch,
    // autorelease pool emptied).
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            _clock.advance(1);
            engine::Director::getInstance()->mainLoop();
        }
    }

    // Sends one control event; true when a listener stopped it.
    bool control(kDzControl control, bool pressed, int32_t player = -1)
    {
        return dzInputDispatcher::dispatchControl(control, pressed, player);
    }

    // Press, then release.
    void tap(kDzControl code)
    {
        control(code, true);
        control(code, false);
    }

    // Sends one mouse event at a design point; true when a listener stopped it.
    bool mouse(engine::EventMouse::MouseEventType type, const engine::Vec2& point, float scrollY = 0.0f)
    {
        return sendMouse(dispatcher(), type, point, scrollY);
    }
    bool mouseDown(const engine::Vec2& point)
    {
        return mouse(engine::EventMouse::MouseEventType::MOUSE_DOWN, point);
    }
    bool mouseUp(const engine::Vec2& point)
    {
        return mouse(engine::EventMouse::MouseEventType::MOUSE_UP, point);
    }
    bool mouseMove(const engine::Vec2& point)
    {
        return mouse(engine::EventMouse::MouseEventType::MOUSE_MOVE, point);
    }
    // Scroll amounts as the engine reports them: negative is the wheel turned away.
    bool scroll(float amount)
    {
        return mouse(engine::EventMouse::MouseEventType::MOUSE_SCROLL, engine::Vec2(0.0f, 0.0f), amount);
    }

private:
    SteppedClock _clock { 60 };
    engine::Scene* _scene = nullptr;
};

// The audio manager on a manual clock with every call recorded; the sound
// banks are not loaded, so nothing is heard, but each call is kept. The
// destructor removes the manager.
class AudioRecorder {
public:
    AudioRecorder()
    {
        dzAudioManager* audio = dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
        audio->setRecorder([this](const dzAudioCall& call) { calls.push_back(call); });
    }
    ~AudioRecorder() { dzAudioManager::destroyInstance(); }
    AudioRecorder(const AudioRecorder&) = delete;

    // Loads the banks, found through the search paths, to the end, so that
    // their events play (still silently).
    void loadBanks(const std::vector<std::string>& paths)
    {
        dzAudioManager* audio = dzAudioManager::getInstance();
        for (const std::string& path : paths) {
            audio->loadBank(engine::FileUtils::getInstance()->fullPathForFilename(path));
        }
        audio->getSystem()->advanceTime(10);
        audio->update();
    }
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // The event paths of the one-shots started, in order.
    std::vector<std::string> played() const
    {
        std::vector<std::string> paths;
        for (const dzAudioCall& call : calls) {
            if (call.kind == dzAudioCall::Kind::Play) {
                paths.push_back(call.name);
            }
        }
        return paths;
    }
    void clear() { calls.clear(); }

    std::vector<dzAudioCall> calls;
};

// A menu item that writes "<name>.<call>" to a log for select, unselect,
// setPressed ("pressed" / "released") and activate, then runs the base.
class ProbeItem : public dzMenuItem {
public:
    // Autoreleased, content size `size`, at `position` in its parent's space.
    static ProbeItem* create(std::string name, std::vector<std::string>* log,
        const engine::Size& size = engine::Size(20.0f, 20.0f), const engine::Vec2& position = engine::Vec2())
    {
        auto* item = new ProbeItem(std::move(name), log);
        item->init();
        item->setContentSize(size);
        item->setPosition(position);
        item->autorelease();
        return item;
    }

    void select() override
    {
        record("select");
        dzMenuItem::select();
    }
    void unselect() override
    {
        record("unselect");
        dzMenuItem::unselect();
    }
    void setPressed(bool isPressed) override
    {
        record(isPressed ? "pressed" : "released");
        dzMenuItem::setPressed(isPressed);
    }
    void activate() override
    {
        record("activate");
        dzMenuItem::activate();
    }

    const std::string& name() const { return _name; }

private:
    ProbeItem(std::string name, std::vector<std::string>* log)
        : _name(std::move(name))
        , _log(log)
    {
    }
    void record(const char* call)
    {
        if (_log) {
            _log->push_back(_name + "." + call);
        }
    }

    std::string _name;
    std::vector<std::string>* _log;
};

} // namespace tvtest
