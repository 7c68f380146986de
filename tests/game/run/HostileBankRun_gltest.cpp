// The real game started with one of its sound banks replaced by a FIFO, a
// link to a device that never ends or a file far larger than any real bank:
// it says so in one line and starts without that bank, reaching the title as
// soon as it does with all of them. The game runs in a folder of its own
// whose Resources/ links to the build's, the bank excepted.

#include "tests/game/run/GameRunTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace tvtest;

namespace fs = std::filesystem;

// The bank replaced, and how long a start to the title may take with it gone
// (a start with every bank takes a few seconds; a FIFO used to keep the
// loading screen up for ever, a huge file for more than a minute).
constexpr const char* kBank = "Traps.bank";
constexpr double kTitleSeconds = 60.0;

// Fills `work` with Resources/ made of links to the build's resources, but
// for the bank, which `make` puts in place.
void linkResources(const fs::path& work, const std::function<void(const fs::path&)>& make)
{
    const fs::path built = fs::path(TOVSHOLT_BUILD_DIR) / "Resources";
    const fs::path resources = work / "Resources";
    fs::create_directories(resources / "media");
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().filename() != "media") {
            fs::create_symlink(entry.path(), resources / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(built / "media")) {
        if (entry.path().filename() != kBank) {
            fs::create_symlink(entry.path(), resources / "media" / entry.path().filename());
        }
    }
    make(resources / "media" / kBank);
}

TEST(HostileBankRun, ABankThatIsNoRealFileIsLeftOutAndTheTitleFollows)
{
    const struct {
        const char* kind;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        { "FIFO", [](const fs::path& bank) { ASSERT_EQ(mkfifo(bank.c_str(), 0600), 0); }, "not a regular file" },
        { "link to /dev/zero", [](const fs::path& bank) { fs::create_symlink("/dev/zero", bank); },
            "not a regular file" },
        { "1 GiB file",
            [](const fs::path& bank) {
                // Sparse: reading it whole would take a gigabyte.
                { std::ofstream(bank) << "{"; }
                fs::resize_file(bank, std::uintmax_t(1) << 30);
            },
            "larger than any real bank" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir work;
        TempDir data;
        TempDir out;
        linkResources(work.path(), c.make);
        data.write("defaults.sav", R"({"fullscreenOn":false})");
        GameRun game(TOVSHOLT_GAME, work.str(), data.str(), out.str() + "game.log");
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForWindow("Tovsholt", 60.0));
        EXPECT_TRUE(game.waitFor(
            [&game] { return game.showsAround(kBanner.x, kBanner.y, kTitleBanner); }, kTitleSeconds));
        const std::string log = game.log();
        const std::vector<std::string> failed = linesWith(log, "failed to load");
        EXPECT_EQ(failed.size(), 1u) << log;
        for (const std::string& line : failed) {
            EXPECT_NE(line.find(std::string(kBank) + "' failed to load"), std::string::npos) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        }
    }
}

} // namespace
