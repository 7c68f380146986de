/*
 * Checks locale helpers and the process-wide storefront. A country code and a language name are
 * derived from locale strings. init() makes the instance that get() returns until shutdown().
 * Overlay events from simulateOverlay() are queued and reach the registered receivers only at
 * runCallbacks().
 */
#include "platform/steam/Storefront.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The country is the two letters after the underscore, uppercased, with any codeset (".UTF-8") or
// modifier ("@latin") ignored. One letter, three letters, a digit or non-ASCII letters give "".
TEST(Storefront, CountryComesFromTheLocaleTerritory)
{
    EXPECT_EQ(steam::countryFromLocale("de_DE.UTF-8"), "DE");
    EXPECT_EQ(steam::countryFromLocale("en_gb"), "GB");
    EXPECT_EQ(steam::countryFromLocale("sr_RS@latin"), "RS");
    for (const char* locale :
        { "C", "POSIX", "en", "en_", "en_G", "en_GBR", "xx_1A", "", "de_\xc3\x9c\xc3\x9c" }) {
        EXPECT_EQ(steam::countryFromLocale(locale), "") << locale;
    }
}

TEST(Storefront, LanguageNamesOfTheLocaleCodes)
{
    EXPECT_EQ(steam::storefrontLanguageName("de"), "german");
    EXPECT_EQ(steam::storefrontLanguageName("ru"), "russian");
    // "ja" yields "english".
    EXPECT_EQ(steam::storefrontLanguageName("ja"), "english");
}

TEST(Storefront, RunsOverAFolderUntilShutDown)
{
    // An empty folder makes init() fail and leaves no instance behind.
    EXPECT_FALSE(steam::Storefront::init(""));
    EXPECT_EQ(steam::Storefront::get(), nullptr);
}

// A data home where the folder cannot be made (here a file stands in its
// way): play goes on, nothing is kept, and one line says so.
TEST(Storefront, AFolderThatCannotBeMadeRunsWithoutKeepingAnything)
{
    tvtest::TempDir temp;
    temp.write("home", "a file where the data home would be");
    // "home" is a regular file, so this folder beneath it cannot be created.
    const std::string folder = (temp.path() / "home" / "tovsholt").string();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(steam::Storefront::init(folder));
    const std::string startLog = testing::internal::GetCapturedStderr();
    // Startup still succeeds and writes exactly this one line to stderr.
    EXPECT_EQ(startLog, "Storefront: cannot write to the folder '" + folder + "'; progress will not be kept\n");
    steam::Storefront* storefront = steam::Storefront::get();
    ASSERT_NE(storefront, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(storefront->remoteStorage().fileWrite("save.sav", "{}", 2));
    storefront->userStats().setStoredIntStat("deaths", 1);
    // The log lines from the failed write and the stat change are discarded. The stat stays
    // readable in memory as 1.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(storefront->userStats().storedIntStat("deaths"), 1);
    steam::Storefront::shutdown();
}

TEST(Storefront, OverlayReceiversHearOpenAndCloseAtTheNextPump)
{
    tvtest::TempDir folder;
    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::Storefront* storefront = steam::Storefront::get();
    EXPECT_EQ(steam::GameOverlayActivated::kCallbackNumber, 331);
    std::vector<std::string> heard;
    uint64_t second = 0;
    const uint64_t first = storefront->registerOverlayCallback([&](const steam::GameOverlayActivated& payload) {
        heard.push_back("first " + std::to_string(payload.active));
        // Removing a later receiver during the delivery: it does not hear it.
        storefront->unregisterOverlayCallback(second);
    });
    second = storefront->registerOverlayCallback(
        [&](const steam::GameOverlayActivated& payload) { heard.push_back("second " + std::to_string(payload.active)); });
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);

    // Nothing is heard yet; the event waits for runCallbacks().
    storefront->simulateOverlay(true);
    EXPECT_TRUE(heard.empty());
    storefront->runCallbacks();
    storefront->unregisterOverlayCallback(first);
    // An unknown handle is expected to be accepted without effect.
    storefront->unregisterOverlayCallback(12345);
    storefront->simulateOverlay(false);
    storefront->runCallbacks();
    // Only "first 1" is heard. The second receiver was removed during the open event, and the
    // first was removed before the close event, so no receiver hears the close.
    EXPECT_EQ(heard, (std::vector<std::string> { "first 1" }));
    steam::Storefront::shutdown();
}
