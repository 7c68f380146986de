// Every .dat the build packs must unscramble, parse, and name only trap kinds,
// cards and challenge kinds the game knows.

#include "game/app/data/dzCardDefinition.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/app/data/dzChallengeData.h"
#include "game/app/data/dzCoinConfig.h"
#include "game/app/data/dzJsonField.h"
#include "game/app/data/dzLevelMap.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/data/dzTrapExclusions.h"
#include "game/app/data/dzTrapProgression.h"
#include "game/app/data/dzVersusConfig.h"
#include "game/app/dzGameSetup.h"
#include "tests/game/app/data/DataTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// rfind from position 0 can only match at index 0, so this is a prefix test that never scans the
// rest of the text.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Problems of one file, empty when it is sound.
std::vector<std::string> checkDataFile(const fs::path& path)
{
    // Only the file name picks the parser, by prefix or by exact name.
    const std::string name = path.filename().string();
    const std::string text = readScrambledDataFile(path.string());
    std::vector<std::string> problems;
    // Each problem carries the file name, so a failed expectation over a whole folder shows which
    // file is at fault.
    auto fail = [&](const std::string& problem) { problems.push_back(name + ": " + problem); };
    // An unreadable trap name parses to kDzTrapTypeNone rather than failing the parse, so this
    // test finds it in the parsed data.
    auto requireKnownTrap = [&](kDzTrapType kind) {
        if (kind == kDzTrapTypeNone) {
            fail("names an unknown trap kind");
        }
    };

    // A name that matches none of the prefixes or exact names falls through to the plain
    // JSON-object check at the end. For example, TVL_config_challenge_1.dat does.
    if (startsWith(name, "TVL_level_")) {
        dzLevelMap map;
        if (!parseLevelMapData(text.c_str(), map, name.c_str())) {
            fail("does not parse as an arena map");
        }
    } else if (startsWith(name, "TVL_config_coin_")) {
        dzCoinConfig config;
        if (!parseCoinConfigData(text.c_str(), config, name.c_str())) {
            fail("does not parse as a coin configuration");
        }
    } else if (startsWith(name, "TVL_config_versus_") || startsWith(name, "TVL_config_coop_")) {
        dzVersusConfig config;
        if (!parseVersusConfigData(text.c_str(), config, name.c_str())) {
            fail("does not parse as a versus configuration");
        }
    } else if (name == "TVL_carts.dat") {
        dzCartTable carts;
        if (!parseCartsData(text.c_str(), carts, name.c_str())) {
            fail("does not parse as trap carts");
        }
        // Carts are keyed by trap kind. A name such as "Rocket" (capitalised) lands under
        // kDzTrapTypeNone, so one lookup of that key finds every unknown cart kind.
        if (carts.count(kDzTrapTypeNone) != 0) {
            fail("names an unknown trap kind");
        }
    } else if (startsWith(name, "TVL_progression_")) {
        dzTrapProgression progression;
        if (!parseTrapProgressionData(text.c_str(), progression, name.c_str())) {
            fail("does not parse as a trap progression");
        }
        // Both rails of every round are walked even after a failed parse, checking whatever the
        // parser filled in.
        for (const dzTrapRound& round : progression.rounds) {
            for (const auto* rail : { &round.topTraps, &round.bottomTraps }) {
                for (const dzTrapPlanEntry& entry : *rail) {
                    requireKnownTrap(entry.type);
                }
            }
        }
    } else if (name == "TVL_exclusions.dat") {
        dzTrapExclusions exclusions;
        if (!parseExclusionsData(text.c_str(), exclusions, name.c_str())) {
            fail("does not parse as exclusions");
        }
        // Both the key and each excluded kind of each rail's map must be known kinds.
        for (const auto* map : { &exclusions.top, &exclusions.bottom }) {
            for (const auto& [kind, excluded] : *map) {
                requireKnownTrap(kind);
                std::for_each(excluded.begin(), excluded.end(), requireKnownTrap);
            }
        }
    } else if (name == "TVL_cards.dat") {
        dzCardTable cards;
        if (!parseCardsData(text.c_str(), cards, name.c_str())) {
            fail("does not parse as cards");
        }
        if (cards.count(kDzCardTypeNone) != 0) {
            fail("names an unknown card");
        }
    } else if (name == "TVL_challenges.dat") {
        // The top-level members are counted apart from the parser. parseChallengesData skips
        // entries it cannot place, so a shorter table means a dropped entry. The fixture
        // {"challenge_1": {"arena": "four", …}} has one member, parses, and leaves the table
        // smaller.
        std::size_t members = 0;
        dzReadDataText(text.c_str(), name.c_str(),
            [&members](const dzJsonField& root) { members = root.memberNames().size(); });
        if (!parseChallengesData(text.c_str(), name.c_str())) {
            fail("does not parse as challenges");
        } else if (challengeSetupTable.size() != members) {
            fail("has challenges of an unknown name, arena or kind");
        }
        // challengeSetupTable is global state that the parser fills. It is cleared on every
        // outcome so the next file or test starts from an empty table.
        challengeSetupTable.clear();
    } else if (!dzReadDataText(text.c_str(), name.c_str(), [](const dzJsonField&) {})) {
        // Mode configurations are read by their managers; here they need only be JSON objects.
        fail("does not unscramble to a JSON object");
    }
    // An empty list means the file passed every check that applies to its name.
    return problems;
}

// The error_code overloads turn a missing folder into an empty list instead of an exception, which
// is why a build with no data yet passes.
std::vector<fs::path> dataFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // The loop stops at the first directory error and keeps the files found before it.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".dat") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting makes the order of reports repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Resources/balancing/ of the build: none yet is fine.
TEST(ShippedDataTest, EveryPackedDataFileParses)
{
    // Comparing with an empty vector makes gtest print every problem of a failing file.
    for (const fs::path& file : dataFilesIn(TV_SHIPPED_DATA_DIR)) {
        EXPECT_EQ(checkDataFile(file), std::vector<std::string> {});
    }
}

// The same check on the packed test fixtures, one of each kind.
TEST(ShippedDataTest, ThePackedFixturesPassTheCheck)
{
    const std::vector<fs::path> files = dataFilesIn(TV_PACKED_FIXTURES_DIR);
    // Counting the fixtures first keeps the loop from passing on an empty or half-filled folder.
    ASSERT_EQ(files.size(), 8u);
    for (const fs::path& file : files) {
        EXPECT_EQ(checkDataFile(file), std::vector<std::string> {});
    }
}

// And it finds what is wrong.
TEST(ShippedDataTest, TheCheckFindsUnknownNames)
{
    struct Case {
        const char* name;
        const char* json;
        const char* problem;
    };
    // Each case is scrambled with the data key and written under its name, so it takes the same
    // read path as a packed file. problem only has to be a substring of the first report.
    const Case cases[] = {
        { "TVL_carts.dat", R"({"carts": {"x": {"active": true, "identifier": "Rocket"}}})",
            "unknown trap kind" },
        { "TVL_progression_1.dat", R"({"data": [{"traps": [{"identifier": "lazer"}]}]})",
            "unknown trap kind" },
        { "TVL_exclusions.dat", R"({"exclusions": [{"identifier": "rocket", "exclusion_identifier": "x"}]})",
            "unknown trap kind" },
        { "TVL_cards.dat", R"({"cards": {"x": {"active": true, "identifier": "ghost"}}})", "unknown card" },
        { "TVL_challenges.dat", R"({"challenge_1": {"arena": "four", "gameSubMode": "challenge_bombs"}})",
            "unknown name, arena or kind" },
        { "TVL_level_1.dat", R"({"layers": 3})", "does not parse" },
        { "TVL_config_versus_buttons_3.dat", R"({"buttonFillDuration": "long"})", "versus configuration" },
        { "TVL_config_challenge_1.dat", "[]", "not unscramble to a JSON object" },
    };
    tvtest::TempDir dir;
    for (const Case& c : cases) {
        const std::vector<std::string> problems
            = checkDataFile(dir.write(c.name, tvtest::scrambleWithDataKey(c.json)));
        // This asserts rather than expects, so problems[0] is never read from an empty list.
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

} // namespace
