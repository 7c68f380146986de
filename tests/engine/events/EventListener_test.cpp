/*
 * Checks each listener kind against a dispatcher of its own. The tests cover the type and id of
 * each kind, its starting state, when checkAvailable passes, how keyboard, mouse, joystick and
 * custom events reach callbacks, and what clone copies. Listeners are added at fixed priority 1
 * through add(), callbacks append to calls, and the log is compared in order. Teardown releases
 * the dispatcher and clears the current autorelease pool, which also frees listeners made with
 * create().
 */
#include "engine/foundation/AutoreleasePool.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventJoystick.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerJoystick.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventMouse.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Listeners receive events through a dispatcher of their own.
class EventListenerTest : public ::testing::Test {
protected:
    EventListenerTest() { dispatcher->setEnabled(true); }
    ~EventListenerTest() override
    {
        dispatcher->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Uses priority 1 because the dispatcher refuses 0.
    void add(EventListener* listener) { dispatcher->addEventListenerWithFixedPriority(listener, 1); }

    EventDispatcher* dispatcher = new EventDispatcher();
    std::vector<std::string> calls;
};

TEST_F(EventListenerTest, KindsHaveTheirTypesAndIds)
{
    // Built-in kinds carry fixed id strings, while a custom listener's id is the event name it was
    // created with.
    struct Case {
        EventListener* listener;
        EventListener::Type type;
        const char* id;
    };
    const Case cases[] = {
        { EventListenerTouchOneByOne::create(), EventListener::Type::TOUCH_ONE_BY_ONE,
            "__cc_touch_one_by_one" },
        { EventListenerTouchAllAtOnce::create(), EventListener::Type::TOUCH_ALL_AT_ONCE,
            "__cc_touch_all_at_once" },
        { EventListenerKeyboard::create(), EventListener::Type::KEYBOARD, "__cc_keyboard" },
        { EventListenerJoystick::create(), EventListener::Type::JOYSTICK, "__cc_joystick" },
        { EventListenerMouse::create(), EventListener::Type::MOUSE, "__cc_mouse" },
        { EventListenerAcceleration::create(nullptr), EventListener::Type::ACCELERATION,
            "__cc_acceleration" },
        { EventListenerCustom::create("game_over", [](EventCustom*) {}), EventListener::Type::CUSTOM,
            "game_over" },
    };
    // Before registration every kind is expected to be unregistered, paused and enabled.
    for (const Case& c : cases) {
        ASSERT_NE(c.listener, nullptr) << c.id;
        EXPECT_EQ(c.listener->getType(), c.type) << c.id;
        EXPECT_EQ(c.listener->getListenerID(), c.id);
        EXPECT_FALSE(c.listener->isRegistered()) << c.id;
        EXPECT_TRUE(c.listener->isPaused()) << c.id;
        EXPECT_TRUE(c.listener->isEnabled()) << c.id;
    }
}

TEST_F(EventListenerTest, AvailabilityFollowsTheCallbacks)
{
    auto* keyboard = EventListenerKeyboard::create();
    // A keyboard listener has no callbacks yet; setting only onKeyReleased is enough.
    EXPECT_FALSE(keyboard->checkAvailable());
    keyboard->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    EXPECT_TRUE(keyboard->checkAvailable());

    auto* oneByOne = EventListenerTouchOneByOne::create();
    // onTouchBegan is required for one-by-one touch; onTouchEnded alone leaves it unavailable.
    oneByOne->onTouchEnded = [](Touch*, Event*) {};
    EXPECT_FALSE(oneByOne->checkAvailable());
    oneByOne->onTouchBegan = [](Touch*, Event*) { return true; };
    EXPECT_TRUE(oneByOne->checkAvailable());

    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    EXPECT_FALSE(allAtOnce->checkAvailable());
    // A single touches callback, here the cancel one, is enough for an all-at-once listener.
    allAtOnce->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
    EXPECT_TRUE(allAtOnce->checkAvailable());

    auto* joystick = EventListenerJoystick::create();
    EXPECT_FALSE(joystick->checkAvailable());
    joystick->onAxis = [](const EventJoystick::Axe&, int, Event*) {};
    EXPECT_TRUE(joystick->checkAvailable());

    // Mouse and acceleration listeners pass with no callbacks, even with nullptr passed to create;
    // a custom listener with a null callback fails.
    EXPECT_TRUE(EventListenerMouse::create()->checkAvailable());
    EXPECT_TRUE(EventListenerAcceleration::create(nullptr)->checkAvailable());
    EXPECT_FALSE(EventListenerCustom::create("x", nullptr)->checkAvailable());
}

TEST_F(EventListenerTest, KeyboardListenerWithOnlyReleaseSeesReleases)
{
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        calls.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    add(listener);

    EventKeyboard press(EventKeyboard::KeyCode::KEY_SPACE, true);
    dispatcher->dispatchEvent(&press);
    // Only the release reaches the listener, since onKeyPressed is unset. The log prints the key
    // code as the integer value of its enum.
    EventKeyboard release(EventKeyboard::KeyCode::KEY_SPACE, false);
    dispatcher->dispatchEvent(&release);
    EXPECT_EQ(calls, (std::vector<std::string> { "released 56" }));
}

TEST_F(EventListenerTest, MouseListenerRoutesByEventType)
{
    auto* listener = EventListenerMouse::create();
    listener->onMouseDown = [this](Event*) { calls.push_back("down"); };
    listener->onMouseUp = [this](Event*) { calls.push_back("up"); };
    listener->onMouseScroll = [this](Event* event) {
        calls.push_back(
            "scroll " + std::to_string(static_cast<int>(static_cast<EventMouse*>(event)->getScrollY())));
    };
    add(listener);

    // Type 0 and MOVE (no callback set) call nothing.
    for (auto type : { EventMouse::MouseEventType::MOUSE_NONE, EventMouse::MouseEventType::MOUSE_DOWN,
             EventMouse::MouseEventType::MOUSE_MOVE, EventMouse::MouseEventType::MOUSE_UP,
             EventMouse::MouseEventType::MOUSE_SCROLL }) {
        EventMouse event(type);
        // Every event carries scroll data (0, -3); only onMouseScroll reads it, and it logs the Y
        // value.
        event.setScrollData(0, -3);
        dispatcher->dispatchEvent(&event);
    }
    EXPECT_EQ(calls, (std::vector<std::string> { "down", "up", "scroll -3" }));

    // A new mouse event starts with button -1 and cursor X 0.
    EventMouse fresh(EventMouse::MouseEventType::MOUSE_MOVE);
    EXPECT_EQ(fresh.getMouseButton(), -1);
    EXPECT_EQ(fresh.getCursorX(), 0.0f);
}

TEST_F(EventListenerTest, JoystickListenerRoutesButtonsAndAxes)
{
    auto* listener = EventListenerJoystick::create();
    listener->onButtonPressed = [this](int button, int pad, Event*) {
        calls.push_back("pressed " + std::to_string(button) + "/" + std::to_string(pad));
    };
    listener->onAxis = [this](const EventJoystick::Axe& axe, int pad, Event*) {
        calls.push_back(
            "axis " + std::to_string(axe.axis) + "=" + std::to_string(axe.value) + "/" + std::to_string(pad));
    };
    add(listener);

    EventJoystick press(EventJoystick::Kind::BUTTON);
    press.setButton(3);
    press.setPressed(true);
    press.setPad(1);
    dispatcher->dispatchEvent(&press);
    // The release never calls setPressed(true) and has no matching callback set, so it logs
    // nothing. The axis event sets no pad, so 0 is logged.
    EventJoystick release(EventJoystick::Kind::BUTTON);
    release.setButton(3);
    dispatcher->dispatchEvent(&release);
    EventJoystick axis(EventJoystick::Kind::AXIS);
    axis.setAxe({ 4, 0.5f });
    dispatcher->dispatchEvent(&axis);

    // std::to_string prints 0.5f with six decimals, hence 0.500000.
    EXPECT_EQ(calls, (std::vector<std::string> { "pressed 3/1", "axis 4=0.500000/0" }));
}

TEST_F(EventListenerTest, CustomListenerReceivesItsEventWithPayload)
{
    int payload = 42;
    add(EventListenerCustom::create("DZ_EVENT_CONTROL", [this](EventCustom* event) {
        calls.push_back(
            event->getEventName() + " " + std::to_string(*static_cast<int*>(event->getUserData())));
    }));
    // Custom listeners match on event name, so the other dispatch is ignored. The user data
    // pointer arrives as given and is read back as an int.
    dispatcher->dispatchCustomEvent("other", &payload);
    dispatcher->dispatchCustomEvent("DZ_EVENT_CONTROL", &payload);
    EXPECT_EQ(calls, (std::vector<std::string> { "DZ_EVENT_CONTROL 42" }));
}

TEST_F(EventListenerTest, CloneCopiesCallbacksAndClaimedTouches)
{
    auto* original = EventListenerTouchOneByOne::create();
    original->onTouchBegan = [](Touch*, Event*) { return true; };
    original->onTouchEnded = [this](Touch*, Event*) { calls.push_back("ended"); };
    original->setSwallowTouches(true);
    add(original);

    auto* touch = new Touch();
    touch->setTouchInfo(0, 10, 10);
    // No event code is set, and the test expects the original's onTouchBegan to claim the touch.
    EventTouch began;
    began.setTouches({ touch });
    dispatcher->dispatchEvent(&began);
    ASSERT_EQ(original->getClaimedTouches().size(), 1u);

    // The clone starts unregistered but keeps swallowing and the same claimed touches, so it can
    // take over a touch in progress.
    auto* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_EQ(copy->getClaimedTouches(), original->getClaimedTouches());
    // The original is removed before the copy is added, so only the copy handles the end.
    dispatcher->removeEventListener(original);
    dispatcher->addEventListenerWithFixedPriority(copy, 1);

    // The copy ends the touch the original claimed.
    EventTouch ended;
    ended.setEventCode(EventTouch::EventCode::ENDED);
    ended.setTouches({ touch });
    dispatcher->dispatchEvent(&ended);
    EXPECT_EQ(calls, (std::vector<std::string> { "ended" }));
    // Ending the touch clears it from the copy's claimed list.
    EXPECT_TRUE(copy->getClaimedTouches().empty());
    // The touch was made with new, so the test releases it.
    touch->release();

    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { calls.push_back("key"); };
    // Cloned keyboard and custom listeners keep their ids and callbacks, so both stay available.
    auto* keyboardCopy = keyboard->clone();
    EXPECT_EQ(keyboardCopy->getListenerID(), "__cc_keyboard");
    EXPECT_TRUE(keyboardCopy->checkAvailable());

    auto* custom = EventListenerCustom::create("e", [](EventCustom*) {})->clone();
    EXPECT_EQ(custom->getListenerID(), "e");
    EXPECT_TRUE(custom->checkAvailable());
}

} // namespace
