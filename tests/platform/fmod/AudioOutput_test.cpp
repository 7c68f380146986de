#include "platform/fmod/AudioOutput.h"

#include <gtest/gtest.h>

namespace {

// With a sound card the open succeeds; without one (as on a build machine)
// it fails. Either way the sound libraries print nothing of their own.
TEST(AudioOutput, OpeningPrintsNothingWhetherOrNotThereIsADevice)
{
    testing::internal::CaptureStderr();
    {
        FMOD::Studio::AudioOutput output;
        output.open(4);
        EXPECT_EQ(output.acquireSource() != 0, output.isOpen());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
