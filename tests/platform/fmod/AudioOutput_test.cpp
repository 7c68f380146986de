#include "platform/fmod/AudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// With a sound card the open succeeds; without one (as on a build machine)
// it fails. Either way the sound libraries print nothing of their own. The
// open runs in a child process: OpenAL reads its configuration once per
// process, and the other tests of this program give it their own.
TEST(AudioOutput, OpeningPrintsNothingWhetherOrNotThereIsADevice)
{
    EXPECT_EXIT(
        {
            FMOD::Studio::AudioOutput output;
            output.open(4);
            const bool consistent = (output.acquireSource() != 0) == output.isOpen();
            std::exit(consistent ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
}

} // namespace
