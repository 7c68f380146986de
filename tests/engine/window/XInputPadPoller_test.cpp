/*
 * Tests XInputPadPoller, which turns successive gamepad snapshots from the installed XInput source
 * into joystick press, release and axis events. The fixture installs a fake source, enables the
 * director's dispatcher and logs each joystick event as text, while also keeping axis values as
 * floats for exact comparison. Two pollers are set to pad indices 0 and 1. Each poll is compared
 * with what that poller last reported, so events appear only on a change, on connection and on
 * unplugging.
 */
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerJoystick.h"
#include "engine/window/XInputPadPoller.h"
#include "platform/FakeXInputSource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using engine::EventJoystick;
using engine::XInputPadPoller;
using platform::XInputGamepad;

namespace {

// Records every joystick event as "pad:b<button>+/-" or "pad:a<axis>=<value>".
class XInputPadPollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any poll so the pollers read the fake; TearDown removes it.
        platform::setXInputSource(&fake);
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
        wasEnabled = dispatcher->isEnabled();
        dispatcher->setEnabled(true);
        listener = engine::EventListenerJoystick::create();
        listener->onButtonPressed = [this](int button, int pad, engine::Event*) {
            log.push_back(std::to_string(pad) + ":b" + std::to_string(button) + "+");
        };
        listener->onButtonReleased = [this](int button, int pad, engine::Event*) {
            log.push_back(std::to_string(pad) + ":b" + std::to_string(button) + "-");
        };
        listener->onAxis = [this](const EventJoystick::Axe& axe, int pad, engine::Event*) {
            std::ostringstream text;
            // The stream prints floats in shortest form, so full deflection reads "=1" and half
            // reads "=0.5".
            text << pad << ":a" << axe.axis << "=" << axe.value;
            log.push_back(text.str());
            // Raw floats are kept for EXPECT_FLOAT_EQ, which the rounded text could not serve.
            values.push_back(axe.value);
        };
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        // The pollers are built with the fixture, so their pad indices are set here before any
        // test polls.
        pad0.padIndex = 0;
        pad1.padIndex = 1;
    }

    void TearDown() override
    {
        dispatcher->removeEventListener(listener);
        dispatcher->setEnabled(wasEnabled);
        platform::setXInputSource(nullptr);
    }

    platform::FakeXInputSource fake;
    engine::EventDispatcher* dispatcher = nullptr;
    bool wasEnabled = false;
    engine::EventListenerJoystick* listener = nullptr;
    XInputPadPoller pad0;
    XInputPadPoller pad1;
    std::vector<std::string> log;
    std::vector<float> values;
};

// A default snapshot with only the button bits set.
XInputGamepad gamepad(uint16_t buttons)
{
    XInputGamepad pad;
    pad.buttons = buttons;
    return pad;
}

} // namespace

TEST(XInputPadPollerTable, ButtonsAndAxesFollowTheTables)
{
    // The expected bit for each engine button index, in index order, one entry per button.
    const uint16_t bits[] = { 0x1000, 0x2000, 0x4000, 0x8000, 0x0001, 0x0002, 0x0004, 0x0008, 0x0100, 0x0200,
        0x0040, 0x0080, 0x0010, 0x0020 };
    for (int i = 0; i < XInputPadPoller::kButtonCount; ++i) {
        EXPECT_EQ(XInputPadPoller::buttonBit(i), bits[i]) << "button " << i;
    }
    // An index past the table gives no bit.
    EXPECT_EQ(XInputPadPoller::buttonBit(14), 0);

    XInputGamepad pad;
    pad.thumbLX = -32768;
    pad.thumbLY = -32768;
    pad.thumbRX = 32767;
    pad.thumbRY = 16384;
    pad.leftTrigger = 30;
    pad.rightTrigger = 255;
    // Sticks divide by 32768, so -32768 is exactly -1 and 32767 falls just short of 1.
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 0), -1.0f);
    // Y axes are negated: thumb Y -32768 reports +1 and 16384 reports -0.5.
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 1), 1.0f);
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 2), 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 3), -0.5f);
    // Trigger 30 is inside the dead zone and reads 0, 255 reads 1, and axis 6 does not exist and
    // reads 0.
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 4), 0.0f);
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 5), 1.0f);
    EXPECT_FLOAT_EQ(XInputPadPoller::axisValue(pad, 6), 0.0f);
}

TEST_F(XInputPadPollerTest, PressAndReleaseGiveOneEventEach)
{
    pad1.poll();
    // Polling an absent pad reports nothing and leaves it disconnected.
    EXPECT_FALSE(pad1.connected);
    fake.setGamepad(1, gamepad(platform::kXInputA));
    pad1.poll();
    // The same held state polled again gives no second press.
    pad1.poll();
    fake.setGamepad(1, gamepad(0));
    pad1.poll();
    EXPECT_TRUE(pad1.connected);
    EXPECT_EQ(log, (std::vector<std::string> { "1:b0+", "1:b0-" }));
}

TEST_F(XInputPadPollerTest, ButtonsComeInIndexOrderThenAxes)
{
    XInputGamepad pad = gamepad(platform::kXInputBack | platform::kXInputB | platform::kXInputA);
    pad.thumbRX = 16384;
    pad.thumbLY = -32768;
    fake.setGamepad(0, pad);
    pad0.poll();
    // Worked example: Back, B and A are buttons 13, 1 and 0 but come out as 0, 1, 13; then LY
    // -32768 gives axis 1 = 1 and RX 16384 gives axis 2 = 0.5.
    EXPECT_EQ(log, (std::vector<std::string> { "0:b0+", "0:b1+", "0:b13+", "0:a1=1", "0:a2=0.5" }));
}

TEST_F(XInputPadPollerTest, TriggerDeadZoneHidesSmallPulls)
{
    XInputGamepad pad;
    fake.setGamepad(0, pad);
    pad0.poll();
    pad.leftTrigger = 30;
    fake.setGamepad(0, pad);
    // 30 of 255 is within the dead zone, so the change from 0 is not an event.
    pad0.poll();
    EXPECT_TRUE(log.empty());
    pad.leftTrigger = 31;
    fake.setGamepad(0, pad);
    // 31 is the first value reported, scaled over the full 255 rather than from the dead-zone
    // edge.
    pad0.poll();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 31.0f / 255.0f);
    EXPECT_EQ(log[0].substr(0, 4), "0:a4");
}

TEST_F(XInputPadPollerTest, EveryStickChangeIsReported)
{
    XInputGamepad pad;
    fake.setGamepad(0, pad);
    pad0.poll();
    pad.thumbLX = 1;
    fake.setGamepad(0, pad);
    // Sticks have no dead zone: a one-unit change is an event.
    pad0.poll();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 1.0f / 32768.0f);
}

TEST_F(XInputPadPollerTest, UnpluggingReleasesWhatWasHeld)
{
    XInputGamepad pad = gamepad(platform::kXInputX | platform::kXInputDpadLeft);
    pad.rightTrigger = 255;
    fake.setGamepad(0, pad);
    pad0.poll();
    log.clear();

    fake.setConnected(0, false);
    // Unplugging releases held buttons in index order (X is 2, left D-pad is 6) and returns each
    // active axis to 0.
    pad0.poll();
    EXPECT_FALSE(pad0.connected);
    EXPECT_EQ(log, (std::vector<std::string> { "0:b2-", "0:b6-", "0:a5=0" }));

    // Still away: nothing more; back with nothing held: nothing to report.
    pad0.poll();
    fake.setGamepad(0, gamepad(0));
    pad0.poll();
    EXPECT_EQ(log.size(), 3u);

    // Held again after the return: reported as a fresh press.
    fake.setGamepad(0, gamepad(platform::kXInputX));
    pad0.poll();
    EXPECT_EQ(log.back(), "0:b2+");
}

TEST_F(XInputPadPollerTest, APadThatNeverConnectedStaysSilent)
{
    for (int i = 0; i < 3; ++i) {
        pad0.poll();
        pad1.poll();
    }
    EXPECT_TRUE(log.empty());
}
