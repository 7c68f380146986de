#include "game/app/input/dzInputDispatcher.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using Key = engine::EventKeyboard::KeyCode;

namespace {

// {control, pressed, player}
using Control = std::tuple<int, bool, int>;
using Controls = std::vector<Control>;

// Feeds raw events through the director's dispatcher and records every
// "DZ_EVENT_CONTROL" that comes out.
class InputDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events = engine::Director::getInstance()->getEventDispatcher();
        wasEnabled = events->isEnabled();
        events->setEnabled(true);
        input = std::make_unique<dzInputDispatcher>();
        recorder
            = engine::EventListenerCustom::create(kDzControlEventName, [this](engine::EventCustom* event) {
                  const auto* control = static_cast<const dzControlInput*>(event->getUserData());
                  seen.emplace_back(control->control, control->pressed, control->player);
              });
        events->addEventListenerWithFixedPriority(recorder, -99);
    }

    void TearDown() override
    {
        events->removeEventListener(recorder);
        input.reset();
        events->setEnabled(wasEnabled);
    }

    Controls key(Key code, bool pressed)
    {
        seen.clear();
        engine::EventKeyboard event(code, pressed);
        events->dispatchEvent(&event);
        return seen;
    }

    Controls button(int index, int pad, bool pressed)
    {
        seen.clear();
        engine::EventJoystick event(engine::EventJoystick::Kind::BUTTON);
        event.setButton(index);
        event.setPad(pad);
        event.setPressed(pressed);
        events->dispatchEvent(&event);
        return seen;
    }

    Controls axis(int index, float value, int pad)
    {
        seen.clear();
        engine::EventJoystick event(engine::EventJoystick::Kind::AXIS);
        event.setAxe({ index, value });
        event.setPad(pad);
        events->dispatchEvent(&event);
        return seen;
    }

    engine::EventDispatcher* events = nullptr;
    bool wasEnabled = false;
    std::unique_ptr<dzInputDispatcher> input;
    engine::EventListenerCustom* recorder = nullptr;
    Controls seen;
};

// Each key gives the rows of its table in order; the release gives the same
// rows released.
TEST_F(InputDispatcherTest, KeysGiveTheirControlsInTableOrder)
{
    struct Case {
        Key key;
        std::vector<std::pair<int, int>> controls; // {control, player}
    };
    const Case cases[] = {
        { Key::KEY_UP_ARROW, { { 1, 0 }, { 13, 1 }, { 6, -1 } } },
        { Key::KEY_SPACE, { { 1, 0 }, { 12, -1 } } },
        { Key::KEY_LEFT_ARROW, { { 2, 0 }, { 5, -1 } } },
        { Key::KEY_RIGHT_ARROW, { { 3, 0 }, { 4, -1 } } },
        { Key::KEY_DOWN_ARROW, { { 14, 1 }, { 7, -1 } } },
        { Key::KEY_W, { { 1, 1 }, { 13, 1 }, { 6, -1 } } },
        { Key::KEY_A, { { 2, 1 }, { 5, -1 } } },
        { Key::KEY_D, { { 3, 1 }, { 4, -1 } } },
        { Key::KEY_S, { { 14, 1 }, { 7, -1 } } },
        { Key::KEY_E, { { 15, 1 } } },
        { Key::KEY_F, { { 16, 1 } } },
        { Key::KEY_ESCAPE, { { 9, -1 }, { 11, -1 } } },
        { Key::KEY_BACKSPACE, { { 9, -1 } } },
        { Key::KEY_KP_ENTER, { { 12, -1 }, { 8, -1 } } },
        { Key::KEY_R, { { 10, -1 } } },
        { Key::KEY_T, { { 19, -1 } } },
        { Key::KEY_Q, {} },
        { Key::KEY_NONE, {} },
    };
    for (const Case& c : cases) {
        for (bool pressed : { true, false }) {
            Controls expected;
            for (const auto& [control, player] : c.controls) {
                expected.emplace_back(control, pressed, player);
            }
            EXPECT_EQ(key(c.key, pressed), expected)
                << "key " << static_cast<int>(c.key) << " pressed " << pressed;
        }
    }
}

TEST_F(InputDispatcherTest, PadButtonsGiveTheirControlsForTheirPad)
{
    struct Case {
        int button;
        std::vector<int> controls;
    };
    const Case cases[] = {
        { 0, { 1, 12 } },
        { 1, { 9 } },
        { 2, { 8 } },
        { 3, {} },
        { 4, { 6 } },
        { 5, { 7 } },
        { 6, { 2, 5 } },
        { 7, { 3, 4 } },
        { 8, {} },
        { 12, { 11 } },
        { 13, { 10 } },
    };
    for (const Case& c : cases) {
        for (int pad : { 0, 1 }) {
            for (bool pressed : { true, false }) {
                Controls expected;
                for (int control : c.controls) {
                    expected.emplace_back(control, pressed, pad);
                }
                EXPECT_EQ(button(c.button, pad, pressed), expected)
                    << "button " << c.button << " pad " << pad;
            }
        }
    }
}

// A sequence of axis values on one pad and what each poll dispatches.
TEST_F(InputDispatcherTest, AxesPressAndReleaseWhenTheyCrossTheirThresholds)
{
    struct Step {
        int axis;
        float value;
        Controls expected;
    };
    const std::vector<Step> steps = {
        // Left stick x on pad 1: fully left, back to rest.
        { 0, -1.0f, { { 2, true, 1 }, { 5, true, 1 } } },
        { 0, -0.7f, {} },
        { 0, 0.0f, { { 2, false, 1 }, { 5, false, 1 } } },
        // Exactly on a threshold is not past it.
        { 0, -0.5f, {} },
        { 0, 0.5f, {} },
        { 0, 0.0f, {} },
        // From one side to the other in one poll: row by row, the old side is released first.
        { 0, 1.0f, { { 3, true, 1 }, { 4, true, 1 } } },
        { 0, -1.0f, { { 3, false, 1 }, { 2, true, 1 }, { 4, false, 1 }, { 5, true, 1 } } },
        { 0, 1.0f, { { 2, false, 1 }, { 3, true, 1 }, { 5, false, 1 }, { 4, true, 1 } } },
        // Left stick y (down positive): menu and list controls.
        { 1, 0.9f, { { 7, true, 1 }, { 16, true, 1 } } },
        { 1, -0.9f, { { 7, false, 1 }, { 6, true, 1 }, { 16, false, 1 }, { 15, true, 1 } } },
        // Triggers: the low side at 0.25 gives control 0.
        { 4, 1.0f, { { 0, false, 1 }, { 13, true, 1 } } },
        { 4, 0.3f, { { 13, false, 1 } } },
        { 4, 0.0f, { { 0, true, 1 } } },
        { 5, 0.4f, { { 0, false, 1 } } },
        { 5, 0.6f, { { 14, true, 1 } } },
        // The right stick has no row.
        { 2, 1.0f, {} },
        { 3, -1.0f, {} },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(axis(steps[i].axis, steps[i].value, 1), steps[i].expected) << "step " << i;
    }
}

TEST_F(InputDispatcherTest, PadsKeepTheirOwnAxisValuesAndOthersAreIgnored)
{
    EXPECT_EQ(axis(0, -1.0f, 0), (Controls { { 2, true, 0 }, { 5, true, 0 } }));
    // Pad 1 starts from rest, untouched by pad 0.
    EXPECT_EQ(axis(0, -1.0f, 1), (Controls { { 2, true, 1 }, { 5, true, 1 } }));
    EXPECT_EQ(axis(0, -1.0f, 2), Controls {});
    EXPECT_EQ(axis(0, -1.0f, -1), Controls {});
    EXPECT_EQ(axis(10, 1.0f, 0), Controls {});
    EXPECT_EQ(axis(-1, 1.0f, 0), Controls {});
}

// Listeners added after the dispatcher (scene-graph menus, the in-game scene)
// see each control completely before the next row is looked at.
TEST_F(InputDispatcherTest, EachControlReachesEveryListenerBeforeTheNext)
{
    Controls second;
    auto* late = engine::EventListenerCustom::create(kDzControlEventName, [&](engine::EventCustom* event) {
        const auto* control = static_cast<const dzControlInput*>(event->getUserData());
        second.emplace_back(control->control, control->pressed, control->player);
        seen.emplace_back(-1, false, -1);
    });
    events->addEventListenerWithFixedPriority(late, 5);
    // The recorder (priority -99) hears each control before the late listener (5).
    EXPECT_EQ(key(Key::KEY_ESCAPE, true),
        (Controls { { 9, true, -1 }, { -1, false, -1 }, { 11, true, -1 }, { -1, false, -1 } }));
    EXPECT_EQ(second, (Controls { { 9, true, -1 }, { 11, true, -1 } }));
    events->removeEventListener(late);
}

TEST_F(InputDispatcherTest, DestroyedDispatcherSendsNothing)
{
    input.reset();
    EXPECT_EQ(key(Key::KEY_ESCAPE, true), Controls {});
    EXPECT_EQ(button(0, 0, true), Controls {});
}

} // namespace
