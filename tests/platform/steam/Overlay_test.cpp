/*
 * Checks the static overlay receiver registry. registerCallback returns distinct nonzero handles,
 * notify calls the registered receivers, and unregistering the same handle twice is harmless.
 */
#include "platform/steam/Overlay.h"

#include <gtest/gtest.h>

#include <string>

TEST(Overlay, ReachesTheReceiversRegisteredWhenTheCallStarts)
{
    // The registry is static and shared with other tests, so the count is compared with its value
    // here rather than with zero.
    const int before = steam::Overlay::receiverCount();
    std::string seen;
    steam::Overlay::Registration second = 0;
    steam::Overlay::Registration late = 0;
    const auto first = steam::Overlay::registerCallback([&](const steam::GameOverlayActivated& payload) {
        seen += payload.active ? 'A' : 'a';
        // Withdrawing the next receiver and adding one during the call.
        steam::Overlay::unregisterCallback(second);
        late = steam::Overlay::registerCallback([&](const steam::GameOverlayActivated&) { seen += 'L'; });
    });
    second = steam::Overlay::registerCallback([&](const steam::GameOverlayActivated&) { seen += 'B'; });
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    steam::Overlay::notify({ 1 });
    // Only "A" is seen: the receiver withdrawn during the call is skipped, and the one added
    // during it is not reached either.
    EXPECT_EQ(seen, "A");
    steam::Overlay::unregisterCallback(late);

    steam::Overlay::unregisterCallback(first);
    steam::Overlay::unregisterCallback(first);
    steam::Overlay::notify({ 0 });
    EXPECT_EQ(seen, "A");
    EXPECT_EQ(steam::Overlay::receiverCount(), before);
}
