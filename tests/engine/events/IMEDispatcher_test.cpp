/*
 * Checks that the shared dispatcher forwards inserted text only while a receiver is set, and only
 * for a non-null pointer with a nonzero length. The text passed on is exactly the given number of
 * bytes.
 */
#include "engine/events/IMEDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::IMEDispatcher;

namespace {

class TextRecorder : public engine::IMEDelegate {
public:
    void insertText(const char* text, std::size_t length) override { received.emplace_back(text, length); }

    std::vector<std::string> received;
};

TEST(IMEDispatcher, PassesTextOnlyToAReceiverAndOnlyWhenThereIsSome)
{
    IMEDispatcher* dispatcher = IMEDispatcher::sharedDispatcher();
    // The dispatcher is shared by the whole process, so the test relies on no earlier code having
    // left a receiver installed.
    ASSERT_EQ(dispatcher->getReceiver(), nullptr);
    // No receiver: dropped.
    dispatcher->dispatchInsertText("a", 1);

    TextRecorder recorder;
    dispatcher->setReceiver(&recorder);
    // A null pointer and a zero length are both expected to be dropped, so neither reaches the
    // recorder.
    dispatcher->dispatchInsertText(nullptr, 1);
    dispatcher->dispatchInsertText("b", 0);
    // Only the first two bytes are expected to arrive, which gives "cd" and not "cde".
    dispatcher->dispatchInsertText("cde", 2);
    // Clearing the receiver keeps the shared dispatcher from holding a pointer to the stack
    // recorder after the test, and shows that text sent with no receiver is not delivered.
    dispatcher->setReceiver(nullptr);
    dispatcher->dispatchInsertText("f", 1);

    EXPECT_EQ(recorder.received, (std::vector<std::string> { "cd" }));
}

} // namespace
