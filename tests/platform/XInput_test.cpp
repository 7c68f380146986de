/*
 * Tests the XInput state query against a fake device source, which the fixture installs before
 * each test and removes after it. The tests check that absent, out-of-range or null-target queries
 * report not-connected, and that the packet number moves only when the pad's record changes.
 */
#include "platform/FakeXInputSource.h"
#include "platform/XInput.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class XInputTest : public ::testing::Test {
protected:
    void SetUp() override { setXInputSource(&fake); }
    void TearDown() override { setXInputSource(nullptr); }

    FakeXInputSource fake;
};

} // namespace

TEST_F(XInputTest, MissingPadsAreNotConnectedAndZeroed)
{
    XInputState state;
    // Filled with non-zero values so the checks below can show that a failed query clears the
    // state.
    state.packetNumber = 99;
    state.gamepad.buttons = 0xffff;
    EXPECT_EQ(XInputGetState(0, &state), kXInputDeviceNotConnected);
    EXPECT_EQ(state.packetNumber, 0u);
    EXPECT_EQ(state.gamepad.buttons, 0);

    fake.setConnected(4, true);
    // Index 4 still reports not-connected even though the fake marks it connected.
    EXPECT_EQ(XInputGetState(4, &state), kXInputDeviceNotConnected);
    EXPECT_EQ(XInputGetState(0, nullptr), kXInputDeviceNotConnected);
}

TEST_F(XInputTest, ReadsTheFakeRecordAndCountsPacketsOnChange)
{
    XInputGamepad pad;
    pad.buttons = kXInputA | kXInputDpadLeft;
    pad.leftTrigger = 200;
    pad.thumbLY = -32768;
    fake.setGamepad(1, pad);

    XInputState first;
    ASSERT_EQ(XInputGetState(1, &first), kXInputSuccess);
    EXPECT_EQ(first.gamepad.buttons, kXInputA | kXInputDpadLeft);
    EXPECT_EQ(first.gamepad.leftTrigger, 200);
    EXPECT_EQ(first.gamepad.thumbLY, -32768);

    XInputState same;
    ASSERT_EQ(XInputGetState(1, &same), kXInputSuccess);
    EXPECT_EQ(same.packetNumber, first.packetNumber);

    pad.buttons = 0;
    fake.setGamepad(1, pad);
    XInputState changed;
    ASSERT_EQ(XInputGetState(1, &changed), kXInputSuccess);
    EXPECT_EQ(changed.packetNumber, first.packetNumber + 1);

    fake.setConnected(1, false);
    EXPECT_EQ(XInputGetState(1, &changed), kXInputDeviceNotConnected);
}
