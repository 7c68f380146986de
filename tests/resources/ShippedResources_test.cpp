// The game's shipped data read with the game's own parsers, and checked against
// each other: maps, carts, progressions, challenges and their files, the mode
// configurations, the language tables and credits, and the sound banks.

#include "game/app/data/dzCardDefinition.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/app/data/dzChallengeData.h"
#include "game/app/data/dzCoinConfig.h"
#include "game/app/data/dzCreditsData.h"
#include "game/app/data/dzLevelMap.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/data/dzTrapProgression.h"
#include "game/app/dzGameSetup.h"
#include "platform/fmod/BankManifest.h"
#include "platform/fmod/SoundData.h"
#include "platform/lwf/MovieData.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The folder roots come from build definitions, and every path below is built on them with the
// filesystem / operator.
const fs::path kResources = TOVSHOLT_RESOURCES_DIR;
const fs::path kBalancing = kResources / "balancing";
const fs::path kLists = TV_TEST_LISTS_DIR;
// A map is 30 columns by 20 rows, 600 cells, indexed as row * 30 + column. Dividing spawn points
// by 32 below makes the 30 columns span 960 points.
constexpr int kColumns = 30;
constexpr int kRows = 20;

// Reads the whole file as bytes without newline translation, so scrambled data keeps its exact
// content.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parse errors are collected in errors but never checked. A failed parse leaves root as the reader
// left it, and later reads of missing members get the library's null value.
Json::Value readJson(const std::string& text)
{
    Json::Value root;
    std::string errors;
    std::istringstream stream(text);
    Json::parseFromStream(Json::CharReaderBuilder(), stream, &root, &errors);
    return root;
}

// Balancing JSON is stored scrambled, so it goes through the game's unscrambling reader before
// parsing.
Json::Value readDataJson(const std::string& name)
{
    return readJson(readScrambledDataFile((kBalancing / name).string()));
}

// The lines of a list file, without comments and blank lines.
std::vector<std::string> readList(const fs::path& path)
{
    // A line counts as a comment only if its first character is '#'.
    std::vector<std::string> lines;
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// The 600 cell values of a map, row 0 at the bottom.
std::vector<int> mapCells(const std::string& name)
{
    // Uses EXPECT because the helper returns a value. The test goes on with whatever the parser
    // filled in.
    dzLevelMap map;
    EXPECT_TRUE(parseLevelMapData(readScrambledDataFile((kBalancing / name).string()).c_str(), map, name.c_str()));
    std::vector<int> cells(kColumns * kRows, 0);
    // The parser groups positions by value, and this loop flattens them into one value per cell.
    // Value 0 and positions outside 0 to 599 are skipped, so those cells stay 0.
    for (const auto& [value, positions] : map.cellsByValue) {
        for (int32_t position : positions) {
            if (position >= 0 && position < kColumns * kRows && value != 0) {
                cells[position] = value;
            }
        }
    }
    return cells;
}

bool isPlatform(int value)
{
    // Cell values 3 and 4 both count as a surface to stand on. The arena test also requires value
    // 4 to appear, as the breakable kind.
    return value == 3 || value == 4;
}

struct PlatformRun {
    // first and last are inclusive column bounds within one row.
    int row, first, last; // a horizontal run of platform cells
};

// Scans rows bottom up and columns left to right, extending the last run when a cell sits right
// after it on the same row. For example, row 5 with platforms at columns 3, 4, 5 and 8 gives runs
// 3-5 and 8-8. Runs never join across the wrap from column 29 to column 0.
std::vector<PlatformRun> platformRuns(const std::vector<int>& cells)
{
    std::vector<PlatformRun> runs;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (isPlatform(cells[row * kColumns + col])) {
                if (runs.empty() || runs.back().row != row || runs.back().last != col - 1) {
                    runs.push_back({ row, col, col });
                } else {
                    runs.back().last = col;
                }
            }
        }
    }
    return runs;
}

// Columns between two runs, across the wrap; 0 when they overlap.
int columnGap(const PlatformRun& a, const PlatformRun& b)
{
    // Starts at 30, which is more than any gap within one row.
    int best = kColumns;
    // Shifting b a whole map width left and right also measures the gap around the wrap.
    for (int shift : { -kColumns, 0, kColumns }) {
        // For a at columns 2-4 and b at 27-28: unshifted, the gap is 23 - 1 = 22. Shifted left, b
        // spans -3 to -2 and the gap is 4 - 1 = 3, so 3 is returned. Overlapping runs give a
        // negative value, which is clamped to 0.
        const int gap = std::max(b.first + shift - a.last, a.first - (b.last + shift)) - 1;
        best = std::min(best, std::max(gap, 0));
    }
    return best;
}

// A first jump rises about 90 points, a double jump about 160: a platform up to
// four rows above is in reach a few columns aside; any lower one by falling.
bool canReach(const PlatformRun& from, const PlatformRun& to)
{
    // rise is measured in rows and is positive when the target run is higher.
    const int rise = to.row - from.row;
    // Up to four rows up, the gap may be at most 3 columns. At the same height or lower it may be
    // 6 columns, and there is no limit on how far down.
    return rise <= 4 && columnGap(from, to) <= (rise > 0 ? 3 : 6);
}

// The three arena maps, indexed by arena number 0 to 2 in the challenge test.
const std::vector<std::string> kArenaMaps = { "TVL_level_1.dat", "TVL_level_24.dat", "TVL_level_8.dat" };

TEST(ShippedResourcesTest, ArenaMapsArePlayable)
{
    for (const std::string& name : kArenaMaps) {
        SCOPED_TRACE(name);
        const std::vector<int> cells = mapCells(name);
        const std::vector<PlatformRun> runs = platformRuns(cells);
        ASSERT_FALSE(runs.empty());
        // Exactly one cell holds value 6, the player start.
        EXPECT_EQ(std::count(cells.begin(), cells.end(), 6), 1) << "one player start";
        // At least one cell holds value 4.
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](int v) { return v == 4; }) > 0, true)
            << "breakable cells for the lightning";
        for (const PlatformRun& run : runs) {
            // Platforms keep two columns clear at each side: first is at least 2 and last is at
            // most 27. They also stay off row 0 and off the top three rows, 17 to 19.
            EXPECT_GT(run.first, 1) << "platform at the left wrap edge, row " << run.row;
            EXPECT_LT(run.last, kColumns - 2) << "platform at the right wrap edge, row " << run.row;
            EXPECT_GT(run.row, 0) << "the bottom rail's carriers stand on row 0";
            EXPECT_LT(run.row, kRows - 3) << "the top rail's carriers hang into the top rows";
        }
        // Each shredder position has a platform in its column to land on.
        for (int index = 0; index < kColumns * kRows; ++index) {
            if (cells[index] != 7 && cells[index] != 8) {
                continue;
            }
            // Only the column matters, so a platform in any row of that column counts.
            const int col = index % kColumns;
            const bool anyPlatform = std::any_of(runs.begin(), runs.end(),
                [col](const PlatformRun& run) { return run.first <= col && col <= run.last; });
            EXPECT_TRUE(anyPlatform) << "shredder cell " << index << " has nothing to hit";
        }
        EXPECT_GE(std::count(cells.begin(), cells.end(), 7), 1);
        EXPECT_GE(std::count(cells.begin(), cells.end(), 8), 1);
        // Every platform can be reached from the one the player starts above.
        const int start = static_cast<int>(std::find(cells.begin(), cells.end(), 6) - cells.begin());
        size_t startRun = runs.size();
        // Picks the highest run below the start's row that spans its column. For example, a start
        // at index 245 is row 8, column 5, and a run on row 6 covering column 5 beats one on row
        // 2.
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].row < start / kColumns && runs[i].first <= start % kColumns && start % kColumns <= runs[i].last
                && (startRun == runs.size() || runs[i].row > runs[startRun].row)) {
                startRun = i;
            }
        }
        ASSERT_LT(startRun, runs.size()) << "the player starts above no platform";
        // A search over runs. Each run is marked when first reached and pushed only then, so every
        // run is taken from the stack at most once. Taking from the back makes the search depth
        // first, and the set reached is the same either way.
        std::vector<bool> reached(runs.size(), false);
        std::vector<size_t> queue = { startRun };
        reached[startRun] = true;
        while (!queue.empty()) {
            const size_t from = queue.back();
            queue.pop_back();
            for (size_t to = 0; to < runs.size(); ++to) {
                if (!reached[to] && canReach(runs[from], runs[to])) {
                    reached[to] = true;
                    queue.push_back(to);
                }
            }
        }
        // Any run left unmarked cannot be reached from the start by the jump rule in canReach.
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_TRUE(reached[i]) << "platform row " << runs[i].row << " columns " << runs[i].first << "-"
                                    << runs[i].last << " is out of reach";
        }
    }
}

// The kinds the carrier factory makes a carrier for, by the parameters each reads.
const std::map<std::string, std::vector<std::string>> kCarrierParameters = {
    { "rocket", { "carrierMoveSpeed", "carrierAttackInterval", "objectMoveSpeed", "objectLifeDuration" } },
    { "rocketHeat", { "carrierMoveSpeed", "carrierAttackInterval", "objectMoveSpeed", "objectLifeDuration" } },
    { "rocketRow", { "carrierAttackInterval", "objectMoveSpeed", "carrierAmount", "carrierHolesAmount" } },
    { "rocketRowArenaThree", { "carrierAttackInterval", "objectMoveSpeed", "carrierAmount", "carrierHolesAmount" } },
    { "rocketTripod",
        { "carrierMoveSpeed", "carrierAttackInterval", "objectLifeDuration", "objectInnerMoveSpeed",
            "objectOuterMoveSpeed" } },
    { "boulder",
        { "carrierMoveSpeed", "carrierMinMoveDistance", "carrierAttackInterval", "objectMoveAcceleration",
            "objectMaxMoveSpeed", "objectWeight", "objectBounceCount" } },
    { "boulderBouncing",
        { "carrierMoveSpeed", "carrierMinMoveDistance", "carrierAttackInterval", "objectMoveAcceleration",
            "objectMaxMoveSpeed", "objectWeight", "objectBounceCount" } },
    { "boulderStill",
        { "carrierPositionX", "carrierAttackInterval", "objectMoveAcceleration", "objectMaxMoveSpeed", "objectWeight",
            "objectBounceCount" } },
    { "boulderBouncingStill",
        { "carrierPositionX", "carrierAttackInterval", "objectMoveAcceleration", "objectMaxMoveSpeed", "objectWeight",
            "objectBounceCount" } },
    { "waterCannon", { "carrierSpurtDuration", "carrierBreakDuration", "objectJetPower" } },
    { "waterFiller", { "objectFillDuration", "objectSinkPower" } },
    { "sweeper", { "carrierMoveSpeed", "carrierWarmingUpSpeed", "carrierWarmingUpDuration" } },
    { "sweeperReverse", { "carrierMoveSpeed", "carrierWarmingUpSpeed", "carrierWarmingUpDuration" } },
    { "loopBlocker", { "carrierGapWidth" } },
    { "loopBlockerMoving",
        { "carrierGapWidth", "carrierOuterIdleStateDuration", "carrierInnerIdleStateDuration", "carrierInMoveSpeed",
            "carrierOutMoveSpeed" } },
    { "lightning", { "carrierMoveSpeed", "carrierAttackInterval" } },
    { "gattler",
        { "carrierMoveSpeed", "carrierAttackInterval", "carrierFireRate", "objectBulletAmount", "objectMoveSpeed",
            "objectCannonAngle", "objectMaxBulletAngleOffset" } },
    { "goo",
        { "carrierMoveSpeed", "carrierMinMoveDistance", "carrierMoveInterval", "carrierAttackInterval",
            "carrierSpitAmount", "objectDrag" } },
    { "barrelManipulator", { "carrierIdleStateDuration", "carrierWarningStateDuration", "carrierAttackStateDuration" } },
    { "beehive", { "oneActive", "twoActive", "threeActive", "objectMoveSpeed" } },
    { "birds",
        { "carrierAttackInterval", "objectFlyToMoveSpeed", "objectHoverToMoveSpeed", "objectFlyOutMoveSpeed" } },
    { "sandWorm", { "objectWidth", "carrierMoveSpeed", "carrierMinMoveDistance" } },
    { "nailgun", { "carrierMoveSpeed", "carrierAttackInterval", "objectMoveSpeed", "objectLifeDuration" } },
    { "obstacleDropper", { "carrierMoveSpeed", "carrierAttackInterval" } },
    { "sun",
        { "carrierMoveSpeed", "carrierAttackInterval", "objectShootSpeed", "objectInitializeDuration",
            "objectRotationSpeed" } },
    { "stickysmoke", { "carrierMoveSpeed", "carrierMinMoveDistance", "carrierAttackInterval", "objectLifeDuration" } },
};
// Every cart checked must have exactly four levels, with one value per level for each required
// parameter.
constexpr int kCartLevels = 4;

// Uses EXPECT because fatal assertions need a void function. After a parse failure, the later
// finds in the table fail instead.
dzCartTable loadCarts()
{
    dzCartTable carts;
    EXPECT_TRUE(parseCartsData(readScrambledDataFile((kBalancing / "TVL_carts.dat").string()).c_str(), carts));
    return carts;
}

TEST(ShippedResourcesTest, EveryCarrierKindHasACartInSafeRanges)
{
    const dzCartTable carts = loadCarts();
    for (const auto& [name, parameters] : kCarrierParameters) {
        SCOPED_TRACE(name);
        // Kinds are looked up through the game's own name-to-type mapping.
        const auto cart = carts.find(trapTypeFromName(name.c_str()));
        ASSERT_NE(cart, carts.end());
        EXPECT_EQ(cart->second.levels, kCartLevels);
        EXPECT_TRUE(cart->second.topPlacement || cart->second.bottomPlacement);
        for (const std::string& parameter : parameters) {
            const auto values = cart->second.parameters.find(parameter);
            ASSERT_NE(values, cart->second.parameters.end()) << parameter;
            // Each required parameter needs exactly one value per level.
            EXPECT_EQ(values->second.size(), static_cast<size_t>(kCartLevels)) << parameter;
        }
        const auto& p = cart->second.parameters;
        for (int level = 0; level < kCartLevels; ++level) {
            // Reads a parameter at this level, giving 0 when the cart lacks it.
            auto at = [&](const char* key) { return p.count(key) ? p.at(key)[level] : 0.0f; };
            // Idle = interval - warning, the warning being 1.2 / (4 - level) seconds.
            if (p.count("carrierAttackInterval")) {
                // The interval must exceed a warning time that grows with level: 1.2 / 4 = 0.3 s
                // at level 0 and 1.2 / 1 = 1.2 s at level 3. This keeps the idle time positive.
                EXPECT_GT(at("carrierAttackInterval"), 1.2f / static_cast<float>(4 - level)) << "level " << level;
            }
            if (name == "goo") {
                EXPECT_GT(at("objectDrag"), 1.0f);
            }
            if (name == "rocketRow" || name == "rocketRowArenaThree") {
                EXPECT_GE(at("carrierAmount"), 2.0f);
                // Fewer holes than carriers, and between 2 and 20 carriers.
                EXPECT_LT(at("carrierHolesAmount"), at("carrierAmount"));
                EXPECT_LE(at("carrierAmount"), 20.0f);
            }
            if (name == "gattler") {
                const float spread = at("objectMaxBulletAngleOffset");
                // The spread is either exactly 0 or at least 0.5, with nothing in between.
                EXPECT_TRUE(spread == 0.0f || spread >= 0.5f) << spread;
                EXPECT_GT(at("carrierFireRate"), 0.0f);
            }
            if (name == "loopBlockerMoving") {
                EXPECT_GT(at("carrierInMoveSpeed"), 0.0f);
                EXPECT_GT(at("carrierOutMoveSpeed"), 0.0f);
                EXPECT_LT(at("carrierGapWidth"), 960.0f);
            }
            if (name == "waterCannon") {
                EXPECT_GT(at("carrierSpurtDuration"), 0.0f);
            }
        }
    }
}

// The progressions of the game modes, each checked in full against the carts.
const std::vector<std::string> kModeProgressions = { "TVL_progression_69.dat", "TVL_progression_71.dat",
    "TVL_progression_72.dat", "TVL_progression_68.dat", "TVL_progression_59.dat" };

// Problems of one progression against the carts.
void checkProgression(const std::string& name, const dzCartTable& carts)
{
    // Returns void so ASSERT may be used. A fatal failure ends only this call, and the calling
    // test goes on with its next file.
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(kBalancing / name));
    dzTrapProgression progression;
    ASSERT_TRUE(parseTrapProgressionData(
        readScrambledDataFile((kBalancing / name).string()).c_str(), progression, name.c_str()));
    ASSERT_FALSE(progression.rounds.empty());
    // The first round must put at least one trap on a rail.
    EXPECT_FALSE(progression.rounds[0].topTraps.empty() && progression.rounds[0].bottomTraps.empty());
    for (const dzTrapRound& round : progression.rounds) {
        for (bool top : { true, false }) {
            // Each entry's kind needs a cart, a level from 0 up to but not including the cart's
            // level count, and a cart allowed on the rail this entry uses.
            for (const dzTrapPlanEntry& entry : top ? round.topTraps : round.bottomTraps) {
                const auto cart = carts.find(entry.type);
                ASSERT_NE(cart, carts.end()) << "kind " << entry.type << " has no cart";
                EXPECT_GE(entry.level, 0);
                EXPECT_LT(entry.level, cart->second.levels) << "kind " << entry.type;
                EXPECT_TRUE(top ? cart->second.topPlacement : cart->second.bottomPlacement)
                    << "kind " << entry.type << " on the wrong rail";
            }
        }
    }
}

TEST(ShippedResourcesTest, ModeFilesExistAndProgressionsNameCartsAtTheirLevels)
{
    const dzCartTable carts = loadCarts();
    for (const std::string& name : kModeProgressions) {
        checkProgression(name, carts);
    }
    for (const std::string& name : kArenaMaps) {
        EXPECT_TRUE(fs::exists(kBalancing / name)) << name;
    }
    for (const char* name : { "TVL_config_coin_6.dat", "TVL_config_coin_7.dat", "TVL_config_coin_8.dat" }) {
        SCOPED_TRACE(name);
        dzCoinConfig config;
        // The parser gets the file name for its own messages.
        ASSERT_TRUE(parseCoinConfigData(readScrambledDataFile((kBalancing / name).string()).c_str(), config, name));
        EXPECT_GE(config.rounds.size(), 2u);
        for (int32_t budget : config.rounds) {
            EXPECT_GT(budget, 0);
        }
        // A gold coin must be defined, and any coin kind other than bronze, silver and gold fails
        // below.
        EXPECT_EQ(config.coins.count("gold"), 1u) << "the greed card pays in gold";
        for (const auto& [kind, coin] : config.coins) {
            EXPECT_TRUE(kind == "bronze" || kind == "silver" || kind == "gold") << kind;
            EXPECT_GT(coin.value, 0) << kind;
            EXPECT_GT(coin.decayDuration, 0.0f) << kind;
        }
    }
    for (const char* name : { "TVL_config_versus_buttons_3.dat", "TVL_config_coop_buttons_2.dat" }) {
        // Missing members read as 0, which fails the positive checks.
        const Json::Value config = readDataJson(name);
        EXPECT_GT(config["buttonFillDuration"].asDouble(), 0.0) << name;
        EXPECT_GT(config["respawnDuration"].asDouble(), 0.0) << name;
    }
}

TEST(ShippedResourcesTest, TheFourteenCardsHaveTheirParameters)
{
    dzCardTable cards;
    ASSERT_TRUE(parseCardsData(readScrambledDataFile((kBalancing / "TVL_cards.dat").string()).c_str(), cards));
    // Exactly 14 cards.
    EXPECT_EQ(cards.size(), 14u);
    const std::map<std::string, std::vector<std::string>> needs = { { "shield", { "maxHits" } },
        { "magnet", { "radius", "force_multiplier" } }, { "greed", { "coin_multiplier" } },
        { "athlete", { "max_move_speed" } } };
    // Every parameter of every card needs a non-empty value list whose first value is positive.
    for (const auto& [type, card] : cards) {
        for (const auto& [name, values] : card.parameters) {
            ASSERT_FALSE(values.empty()) << name;
            EXPECT_GT(values[0], 0.0f) << name;
        }
    }
    // needs lists the parameters that specific cards must define. The card names go through the
    // game's string-to-type mapping.
    for (const auto& [name, parameters] : needs) {
        const auto card = cards.find(cardTypeFromString(name));
        ASSERT_NE(card, cards.end()) << name;
        for (const std::string& parameter : parameters) {
            EXPECT_EQ(card->second.parameters.count(parameter), 1u) << name << " " << parameter;
        }
    }
}

// True when the index is on row 1 or above, inside the grid, is neither a platform nor value 2,
// and has a platform directly below it. For example, index 95 (row 3, column 5) needs cell 65 to
// be 3 or 4.
bool emptyCellOnPlatform(const std::vector<int>& cells, int index)
{
    return index >= kColumns && index < kColumns * kRows && !isPlatform(cells[index]) && cells[index] != 2
        && isPlatform(cells[index - kColumns]);
}

TEST(ShippedResourcesTest, EveryChallengeHasItsFilesAndPlacesThingsOnItsMap)
{
    // The parser fills the global challengeSetupTable. It is copied here and then cleared so its
    // contents do not persist into other tests.
    ASSERT_TRUE(parseChallengesData(readScrambledDataFile((kBalancing / "TVL_challenges.dat").string()).c_str()));
    const std::map<std::string, dzGameSetup> table = challengeSetupTable;
    challengeSetupTable.clear();
    ASSERT_EQ(table.size(), 30u);
    const dzCartTable carts = loadCarts();
    for (int n = 1; n <= 30; ++n) {
        const std::string key = "challenge_" + std::to_string(n);
        SCOPED_TRACE(key);
        const auto record = table.find(key);
        ASSERT_NE(record, table.end());
        const dzGameSetup& setup = record->second;
        // Challenges come in tens per arena: 1 to 10 are arena 0, 11 to 20 arena 1, and 21 to 30
        // arena 2, each with the matching map from kArenaMaps.
        EXPECT_EQ(setup.arena, (n - 1) / 10);
        const std::string level = setup.params.at("arenaBalancingFilePath").asString();
        EXPECT_EQ(level, kArenaMaps[(n - 1) / 10]);
        checkProgression(setup.params.at("progressionBalancingFilePath").asString(), carts);
        const std::string configName = setup.params.at("configFilePath").asString();
        ASSERT_TRUE(fs::exists(kBalancing / configName)) << configName;
        const Json::Value config = readDataJson(configName);
        const std::vector<int> cells = mapCells(level);
        // The director's cell index must be a free cell standing on a platform.
        EXPECT_TRUE(emptyCellOnPlatform(cells, config["director_idx"].asInt())) << "director";
        ASSERT_EQ(config["player_spawn_position"].size(), 2u);
        // The spawn position is in points, and dividing by 32 gives the cell. For example, (352,
        // 96) is column 11, row 3, index 101.
        const int spawnCol = config["player_spawn_position"][0].asInt() / 32;
        const int spawnRow = config["player_spawn_position"][1].asInt() / 32;
        EXPECT_TRUE(emptyCellOnPlatform(cells, spawnRow * kColumns + spawnCol)) << "player start";
        switch (setup.gameSubMode) {
        case 0: // balloons float one cell above a spot the player stands on
            ASSERT_FALSE(config["balloons"].empty());
            for (const Json::Value& round : config["balloons"]) {
                ASSERT_FALSE(round.empty());
                for (const Json::Value& balloon : round) {
                    // The stored index is the balloon's own cell, so one row (30) is subtracted to
                    // test the cell beneath it.
                    EXPECT_TRUE(emptyCellOnPlatform(cells, balloon["idx"].asInt() - kColumns)) << balloon["idx"].asInt();
                    EXPECT_GT(balloon["duration"].asDouble(), 0.0);
                }
            }
            break;
        case 1:
            ASSERT_FALSE(config["spotlights"].empty());
            for (const Json::Value& spotlight : config["spotlights"]) {
                EXPECT_GT(spotlight["width"].asDouble(), 0.0);
                EXPECT_GT(spotlight["fillDuration"].asDouble(), 0.0);
            }
            break;
        case 2:
            for (const char* button : { "button_one_idx", "button_two_idx", "button_three_idx", "button_four_idx" }) {
                const int index = config[button].asInt();
                // Each button is itself a platform cell with no platform above it. The index < 570
                // bound keeps index + 30 inside the grid.
                EXPECT_TRUE(index >= 0 && index < kColumns * kRows - kColumns && isPlatform(cells[index])
                    && !isPlatform(cells[index + kColumns]))
                    << button;
            }
            EXPECT_GE(config["firstSequenceLength"].asInt(), 1);
            // The first sequence has at least one step and is no longer than the full sequence
            // length.
            EXPECT_LE(config["firstSequenceLength"].asInt(), config["sequenceLength"].asInt());
            break;
        case 3:
            ASSERT_FALSE(config["cauldrons"].empty());
            ASSERT_FALSE(config["roundChanges"].empty());
            for (const Json::Value& cauldron : config["cauldrons"]) {
                EXPECT_TRUE(emptyCellOnPlatform(cells, cauldron["idx"].asInt())) << cauldron["idx"].asInt();
                EXPECT_GT(cauldron["minFillAmount"].asInt(), 0);
                // The cauldron type must lie in 0 to 2.
                EXPECT_TRUE(cauldron["type"].asInt() >= 0 && cauldron["type"].asInt() <= 2);
            }
            EXPECT_GT(config["ingredientsSpawnInterval"].asDouble(), 0.0);
            break;
        case 4:
            EXPECT_GT(config["barrels_to_grab"].asInt(), 0);
            break;
        case 5:
            ASSERT_FALSE(config["bombs"].empty());
            for (const Json::Value& round : config["bombs"]) {
                EXPECT_GT(round["duration"].asDouble(), 0.0);
                ASSERT_FALSE(round["idxs"].empty());
                for (const Json::Value& index : round["idxs"]) {
                    EXPECT_TRUE(emptyCellOnPlatform(cells, index.asInt())) << index.asInt();
                }
            }
            break;
        default:
            // ADD_FAILURE is non-fatal, so an unknown sub mode does not stop the loop over the
            // remaining challenges.
            ADD_FAILURE() << "unknown kind " << setup.gameSubMode;
        }
    }
}

// The characters the bitmap fonts carry (resources/fonts.json "characters").
std::vector<std::pair<int, int>> fontRanges()
{
    // Each entry is a two-element array, read as an inclusive range of code points.
    std::vector<std::pair<int, int>> ranges;
    const Json::Value fonts = readJson(readText(fs::path(TOVSHOLT_RESOURCE_INPUTS) / "fonts.json"));
    for (const Json::Value& range : fonts["characters"]) {
        ranges.emplace_back(range[0].asInt(), range[1].asInt());
    }
    return ranges;
}

// The code points of UTF-8 text; -1 for a malformed sequence.
std::vector<int> codePoints(const std::string& text)
{
    std::vector<int> points;
    // Walks the text one sequence at a time, taking its length from the lead byte: below 0x80 it
    // is one byte, top bits 110 mean two bytes, 1110 three and 11110 four.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte, or a sequence running past the end, adds -1 and stops. Since -1 lies in
        // no font range, the language test reports it. For a one-byte character the added 1 keeps
        // this end test from firing.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            points.push_back(-1);
            break;
        }
        // The lead byte keeps its low bits through the mask 0x3f >> extra, and each following byte
        // adds its low six bits. For example, D0 96 gives 0x10, then (0x10 << 6) | 0x16 = 0x416.
        int point = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

// Language codes, each read from languages/language_<code>.json.
const std::vector<std::string> kLanguages = { "en", "de", "fr", "es", "ru" };

std::map<std::string, std::string> languageTable(const std::string& code)
{
    std::map<std::string, std::string> table;
    // Each top-level member becomes a key, with its value read as a string.
    const Json::Value root = readJson(readText(kResources / "languages" / ("language_" + code + ".json")));
    for (const std::string& key : root.getMemberNames()) {
        table[key] = root[key].asString();
    }
    return table;
}

// Problems of a conversation in the director's markup: pages separated by
// %end_line%, none empty, poses the director knows.
std::string conversationProblem(const std::string& text)
{
    // The poses accepted after pose: in a command.
    static const std::set<std::string> kPoses = { "idle", "grandiose", "laugh", "point", "question", "vain" };
    std::string page;
    // Starts with one empty page, and each %end_line% opens another.
    std::vector<std::string> pages = { "" };
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find('%', at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        // With no closing '%' left, the rest of the text is kept as page text.
        if (close == std::string::npos) {
            pages.back() += text.substr(at);
            break;
        }
        pages.back() += text.substr(at, open - at);
        const std::string command = text.substr(open + 1, close - open - 1);
        if (command == "end_line") {
            pages.push_back("");
        } else if (command.rfind("pose:", 0) == 0) {
            if (!kPoses.count(command.substr(5))) {
                return "unknown pose " + command;
            }
            // A pose adds a marker so that a page holding only a pose does not count as empty.
            pages.back() += "#";
        } else if (command.rfind("speed:", 0) != 0 && command.rfind("pause:", 0) != 0) {
            return "unknown command " + command;
        }
        at = close + 1;
    }
    // For example, Hi%end_line%%pose:laugh% gives pages Hi and #, which is no problem.
    // Hi%end_line% leaves a trailing empty page and fails.
    for (const std::string& p : pages) {
        if (p.empty()) {
            return "an empty page";
        }
    }
    // The empty string means no problem, and the test compares against it.
    return "";
}

TEST(ShippedResourcesTest, EveryLanguageHasEveryKeyInCharactersTheFontsCarry)
{
    // The list holds text keys the game uses. Requiring more than 100 guards against a list that
    // reads nearly empty.
    const std::vector<std::string> keys = readList(kLists / "text_keys.txt");
    ASSERT_GT(keys.size(), 100u);
    const auto ranges = fontRanges();
    ASSERT_FALSE(ranges.empty());
    const std::map<std::string, std::string> english = languageTable("en");
    for (const std::string& code : kLanguages) {
        SCOPED_TRACE(code);
        const std::map<std::string, std::string> table = languageTable(code);
        // Every language must have each listed key and each English key, and no key that English
        // lacks.
        for (const std::string& key : keys) {
            EXPECT_TRUE(table.count(key)) << key;
        }
        for (const auto& [key, text] : english) {
            EXPECT_TRUE(table.count(key)) << key;
        }
        for (const auto& [key, text] : table) {
            EXPECT_TRUE(english.count(key)) << "only in this language: " << key;
            EXPECT_FALSE(text.empty()) << key;
            // Every code point must fall in some font range. A malformed sequence yields -1, which
            // falls in none.
            for (int point : codePoints(text)) {
                const bool drawn = std::any_of(ranges.begin(), ranges.end(),
                    [point](const auto& range) { return range.first <= point && point <= range.second; });
                EXPECT_TRUE(drawn) << key << ": character " << point << " is in no bitmap font";
            }
            if (key.rfind("convo_", 0) == 0) {
                EXPECT_EQ(conversationProblem(text), "") << key;
            }
            // Three keys are exempt from the translation check below.
            if (code != "en" && key != "mp_winner_name_character_willy" && key != "mp_winner_character_name_rajiv"
                && key != "leaderboard_national_top_100") {
                // Names and a few international words may stay; whole sentences may not.
                if (text.size() > 24) {
                    EXPECT_NE(text, english.at(key)) << key << " is not translated";
                }
            }
        }
        // The placeholders the menus replace.
        EXPECT_NE(table.at("card_tier_title").find('%'), std::string::npos);
        EXPECT_NE(table.at("card_tier_info_1").find('%'), std::string::npos);
        EXPECT_NE(table.at("card_tier_info_2").find('%'), std::string::npos);
        // The menus replace <NUMBER> and [COUNTRY_CODE] in every language.
        EXPECT_NE(table.at("pop_up_are_you_sure_buy").find("<NUMBER>"), std::string::npos);
        EXPECT_NE(table.at("leaderboard_national_top_100").find("[COUNTRY_CODE]"), std::string::npos);
    }
}

TEST(ShippedResourcesTest, CreditsParseAndNameOnlyKnownKeys)
{
    const std::string text = readText(kResources / "misc" / "credits.json");
    for (const std::string& code : kLanguages) {
        const std::map<std::string, std::string> table = languageTable(code);
        std::set<std::string> missing;
        std::vector<dzCreditsSection> sections;
        // The lookup records a key missing from the table and returns the key itself, so parsing
        // continues and every missing key is collected.
        ASSERT_TRUE(parseCreditsData(text.c_str(), sections, [&](const std::string& key) {
            const auto found = table.find(key);
            if (found == table.end()) {
                missing.insert(key);
                return key;
            }
            return found->second;
        }));
        // At least two sections, and no key missing in this language.
        EXPECT_GE(sections.size(), 2u);
        EXPECT_EQ(missing, std::set<std::string> {}) << code;
    }
}

// A movie layer's box (movie points) at a frame: linear between its keys,
// held after the last; no box before the first key or while fully faded.
struct MovieBox {
    // Bounds in movie points.
    float minX, minY, maxX, maxY;
};
std::optional<MovieBox> layerBoxAt(const Json::Value& layer, const Json::Value& images, int frame)
{
    const Json::Value& keys = layer["keys"];
    // There is no box before the layer's first key.
    if (keys.empty() || frame < keys[0]["frame"].asInt()) {
        return std::nullopt;
    }
    Json::ArrayIndex k = 0;
    // Finds the last key whose frame is not after the requested one, taking the keys to be in
    // frame order.
    while (k + 1 < keys.size() && keys[k + 1]["frame"].asInt() <= frame) {
        ++k;
    }
    const Json::Value& from = keys[k];
    // After the last key, from and to are the same key, so span and t are 0 and the values hold.
    const Json::Value& to = k + 1 < keys.size() ? keys[k + 1] : keys[k];
    const int span = to["frame"].asInt() - from["frame"].asInt();
    // For example, keys at frames 10 and 20 with x values 0 and 100 give t 0.5, and x 50 at frame
    // 15.
    const float t = span > 0 ? static_cast<float>(frame - from["frame"].asInt()) / static_cast<float>(span) : 0.0f;
    // A property missing from a key takes the fallback: alpha 255, scale 1, and 0 for the rest.
    const auto value = [&](const char* name, float fallback) {
        const float a = from.get(name, fallback).asFloat();
        return a + (to.get(name, fallback).asFloat() - a) * t;
    };
    if (value("alpha", 255.0f) <= 0.0f) {
        return std::nullopt;
    }
    const Json::Value& image = images[layer["image"].asString()];
    // The image entry holds width then height. The half sizes use the absolute scale so that
    // mirrored layers keep a positive size.
    const float halfW = image[0].asFloat() * std::fabs(value("scaleX", 1.0f)) / 2.0f;
    const float halfH = image[1].asFloat() * std::fabs(value("scaleY", 1.0f)) / 2.0f;
    const float turn = value("rotation", 0.0f) * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(turn));
    const float s = std::fabs(std::sin(turn));
    const float x = value("x", 0.0f);
    const float y = value("y", 0.0f);
    // These are the extents of the rotated rectangle along each axis. For example, a 100 by 50
    // image turned 90 degrees gives extentX 25 and extentY 50.
    const float extentX = c * halfW + s * halfH;
    const float extentY = s * halfW + c * halfH;
    return MovieBox { x - extentX, y - extentY, x + extentX, y + extentY };
}

// The cut-scenes' subtitles stand on the floor band, the lowest 48 points of
// each act's movie (96 on screen). The last layer that covers the band over
// the whole width at every frame is a plain rectangle (a white image, tinted),
// and no layer drawn after it reaches into the band at any frame.
TEST(ShippedResourcesTest, EveryActKeepsItsSubtitleBandPlain)
{
    // 48 movie points, which is 96 on screen at scale 2.
    constexpr float kBand = 48.0f;
    for (const std::string act : { "one", "two", "three", "four" }) {
        SCOPED_TRACE(act);
        const Json::Value movie = readJson(readText(
            fs::path(TOVSHOLT_RESOURCE_INPUTS) / "movies" / ("TVL_cutscenes_act_" + act + ".json")));
        ASSERT_TRUE(movie.isObject());
        const Json::Value& images = movie["images"];
        const float width = movie["width"].asFloat();
        const int frames = movie["frames"].asInt();
        int floor = -1;
        std::vector<std::pair<int, int>> intruders;
        for (Json::ArrayIndex i = 0; i < movie["layers"].size(); ++i) {
            const Json::Value& layer = movie["layers"][i];
            // A layer can cover the band only if its image's third entry is white. The flag is
            // cleared at the first frame with no box, or whose box misses the full width or the
            // band's height.
            bool coversAlways = images[layer["image"].asString()][2].asString() == "white";
            int reachesAt = 0;
            for (int frame = 1; frame <= frames; ++frame) {
                const std::optional<MovieBox> box = layerBoxAt(layer, images, frame);
                coversAlways = coversAlways && box && box->minX <= 0.0f && box->maxX >= width && box->minY <= 0.0f
                    && box->maxY >= kBand;
                // reachesAt records the first frame whose box overlaps the band rectangle, 0 to
                // width by 0 to 48. It stays 0 otherwise, since frames start at 1.
                if (!reachesAt && box && box->minY < kBand && box->maxY > 0.0f && box->maxX > 0.0f
                    && box->minX < width) {
                    reachesAt = frame;
                }
            }
            // A later covering layer replaces floor, so floor ends as the last one. Covering
            // layers are never counted as intruders.
            if (coversAlways) {
                floor = static_cast<int>(i);
            } else if (reachesAt) {
                intruders.emplace_back(static_cast<int>(i), reachesAt);
            }
        }
        ASSERT_GE(floor, 0) << "no plain layer under the band";
        // Every intruder must come before the floor in layer order.
        for (const auto& [layer, frame] : intruders) {
            EXPECT_LT(layer, floor) << "layer " << layer << " (" << movie["layers"][layer]["image"].asString()
                                    << ") is in the band from frame " << frame;
        }
    }
}

// The subtitles of the four acts, read as the cut-scene reads them: each cue a text key of every
// language, in order without overlaps, shown while its act's movie plays.
TEST(ShippedResourcesTest, SubtitlesNameKnownKeysWithinTheirActs)
{
    // Matches start --> end followed by the key. Groups 1 to 4 are the start's hours, minutes,
    // seconds and milliseconds, groups 5 to 8 are the end's, and group 9 is the key. The .+ stops
    // at a line break, so the key is the rest of its line.
    const std::regex cue(R"((\d+):(\d+):(\d+),(\d+)\s-->\s(\d+):(\d+):(\d+),(\d+)\s+(.+))");
    std::vector<std::map<std::string, std::string>> tables;
    for (const std::string& code : kLanguages) {
        tables.push_back(languageTable(code));
    }
    for (const std::string act : { "one", "two", "three", "four" }) {
        SCOPED_TRACE(act);
        const std::string movieName = "TVL_cutscenes_act_" + act;
        LWF::MovieData movie;
        std::string error;
        ASSERT_TRUE(LWF::parseMovieData(
            readText(kResources / "cutscenes" / (movieName + ".lwfdata") / (movieName + ".lwf")), &movie, &error))
            << error;
        // Integer milliseconds: for example, 600 frames at 60 per second is 10000.
        const int movieMs = movie.totalFrames * 1000 / movie.fps;
        const std::string text = readText(kResources / "cutscenes" / ("TVL_cutscenes_subtitles_act_" + act + ".srt"));
        int cues = 0;
        int lastEnd = 0;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), cue); match != std::sregex_iterator();
             ++match) {
            // Turns four groups into milliseconds: for example, 00:01:02,500 is 62500.
            const auto ms = [&](int group) {
                return std::stoi((*match)[group]) * 3600000 + std::stoi((*match)[group + 1]) * 60000
                    + std::stoi((*match)[group + 2]) * 1000 + std::stoi((*match)[group + 3]);
            };
            const std::string key = (*match)[9];
            SCOPED_TRACE(key);
            // A cue may start at the previous cue's end but not before it. It must end after it
            // starts, and end before the movie does.
            EXPECT_GE(ms(1), lastEnd);
            EXPECT_LT(ms(1), ms(5));
            EXPECT_LT(ms(5), movieMs);
            lastEnd = ms(5);
            for (const auto& table : tables) {
                EXPECT_TRUE(table.count(key));
            }
            ++cues;
        }
        // At least two cues per act.
        EXPECT_GE(cues, 2);
    }
}

// The banks the loading scene loads, in its order.
const std::vector<std::string> kBanks = { "Master Bank.bank", "Master Bank.strings.bank", "Other.bank", "Traps.bank",
    "Character.bank", "Music.bank", "Audience.bank", "Menu.bank", "Cards.bank", "interface.bank", "MiniGames.bank",
    "Cutscenes.bank" };

TEST(ShippedResourcesTest, EveryEventPathIsInABankWithASoundThatDecodes)
{
    std::map<std::string, FMOD::Studio::EventDefinition> events;
    std::set<std::string> buses;
    for (const std::string& bank : kBanks) {
        SCOPED_TRACE(bank);
        const fs::path folder = kResources / "media";
        FMOD::Studio::BankManifest manifest;
        std::string error;
        // The folder, with a trailing slash, is passed as the base for the sound files that the
        // manifest names.
        ASSERT_TRUE(FMOD::Studio::parseBankManifest(
            readText(folder / bank), folder.string() + "/", &manifest, &error))
            << error;
        buses.insert(manifest.buses.begin(), manifest.buses.end());
        for (const FMOD::Studio::EventDefinition& event : manifest.events) {
            // emplace keeps the first definition and returns false for a path already present,
            // which flags an event held by two banks.
            EXPECT_TRUE(events.emplace(event.path, event).second) << "two banks hold " << event.path;
            FMOD::Studio::SoundData sound;
            ASSERT_TRUE(FMOD::Studio::decodeWav(event.soundFile, &sound, &error)) << error;
            // The decoded length must be within 1 ms of the length the manifest states.
            EXPECT_NEAR(sound.durationMs(), event.lengthMs, 1.0) << event.path;
            // At least one sample must be non-zero.
            EXPECT_TRUE(std::any_of(sound.samples.begin(), sound.samples.end(), [](int16_t s) { return s != 0; }))
                << event.path << " is silent";
        }
    }
    for (const char* bus : { "bus:/Interface", "bus:/SFX", "bus:/Music" }) {
        EXPECT_TRUE(buses.count(bus)) << bus;
    }
    const std::vector<std::string> paths = readList(kLists / "event_paths.txt");
    ASSERT_GT(paths.size(), 100u);
    for (const std::string& path : paths) {
        // Every path the game plays must be defined in one of the loaded banks.
        EXPECT_TRUE(events.count(path)) << path << " is in no bank";
    }
    // The game starts these as named loops, and sends "keyOff" to these.
    for (const char* path : { "event:/Music/backgroundArenaOne", "event:/Interface/menu", "event:/Audience/AudienceIdle" }) {
        // at() throws for a path held by no bank, which fails the test as an error.
        EXPECT_EQ(events.at(path).kind, FMOD::Studio::EventKind::Loop) << path;
    }
    for (const char* path : { "event:/Cards/jetpack", "event:/Traps/birds/flap", "event:/Character/willy/stun" }) {
        EXPECT_EQ(events.at(path).kind, FMOD::Studio::EventKind::Sustained) << path;
    }
}

} // namespace
