/*
 * Implements the shared parts of the campaign challenges and the campaign's saved progress. A
 * kind's set-up calls setupChallenge, which reads the configuration and then runs initWithConfig;
 * later, finish runs once and, on a win, calls markChallengeCompleted and possibly unlockArena
 * before one save writes everything. The static progress helpers all go through saveFile, which
 * may return null. When it does, writes are skipped and queries answer not completed, or locked.
 * loadChallenges and getChallengeSetup share challengeSetupTable: the first fills it once, and the
 * second hands out records from it.
 */
#include "game/modes/dzGmChallengeManager.h"

#include "engine/foundation/Log.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/data/dzChallengeData.h"
#include "game/app/data/dzJsonField.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/dzGameSetup.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"
#include "game/modes/dzTrapRounds.h"

namespace {

constexpr const char* kSaveFile = "save.sav";
constexpr const char* kCounterFont = "fonts/TVL_dorv.fnt";
constexpr int32_t kCounterZ = 99;
// Index of the last arena; arenaName and finish both rely on arenas 0 to 2.
constexpr int32_t kLastArena = 2;

// Achievements of the campaign, by index.
constexpr int kSurvivedDragon = 3;
constexpr int kCompleteArenaOne = 6;
constexpr int kCompleteArenaTwo = 7;
constexpr int kCompleteArenaThree = 8;
constexpr int kFirstBalloonChallenge = 21;
constexpr int kFirstCauldrons = 22;
constexpr int kDonkeyChallenge = 23;

// Links a challenge (arena, number) to an achievement unlocked when it is won. finish only looks
// at this table when the challenge is not an arena's last.
struct ChallengeAchievement {
    int32_t arena;
    int32_t challengeNum;
    int achievement;
};
constexpr ChallengeAchievement kChallengeAchievements[] = {
    { 0, 5, kFirstCauldrons },
    { 0, 8, kFirstBalloonChallenge },
    { 1, 3, kSurvivedDragon },
    { 2, 8, kDonkeyChallenge },
};

// Can be null; every caller checks the result before using it.
dzSettingsFile* saveFile()
{
    return dzSettingsManager::getInstance()->getFile(kSaveFile);
}

std::string completedKey(int n)
{
    return "challenge_completed_" + std::to_string(n);
}

// A missing key reads as 0. For example, a setup without "challengeNum" makes finish record
// challenge a x 10 + 0.
int setupParam(const char* key)
{
    const auto found = currentGameSetup.params.find(key);
    return found == currentGameSetup.params.end() ? 0 : found->second.asInt();
}

} // namespace

bool dzGmChallengeManager::initWithConfig(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const Json::Value& config)
{
    // The balloons and bombs challenges refuse the plain init: the pointers
    // are stored here whatever the kind.
    dzGmBaseManager::init(world, entities, roundPlayers);
    const gbxGrid* grid = world ? world->grid : nullptr;
    // A grid with no columns counts as no grid at all.
    if (!grid || grid->cols <= 0) {
        engine::logMessage("dzGmChallengeManager: no grid in world %p; the challenge cannot be set up",
            static_cast<void*>(world));
        return false;
    }
    startPosition = grid->getCellCenter(dzCampaignKeys::readInt(config, "director_idx"));
    challengeId = setupParam("challengeId");
    return true;
}

std::string dzGmChallengeManager::getConversationKey()
{
    return "convo_campaign_" + std::to_string(challengeId);
}

bool dzGmChallengeManager::setupChallenge(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath, Json::Value& config)
{
    // The parse callback only assigns on success, so clearing config first is what leaves it empty
    // after a failed read.
    config = Json::Value();
    const std::string text = readScrambledDataFile(configPath);
    // Short-circuits, so an empty file is never parsed; the lambda copies the parsed root's value
    // into config.
    const bool read = !text.empty()
        && dzReadDataText(
            text.c_str(), configPath.c_str(), [&config](const dzJsonField& root) { config = root.value(); });
    if (!read) {
        engine::logMessage("dzGmChallengeManager: configuration '%s' is missing or not a JSON object; the "
                           "challenge is not set up",
            configPath.c_str());
        return false;
    }
    // On this failure config stays filled even though false is returned.
    if (!initWithConfig(world, entities, roundPlayers, config)) {
        return false;
    }
    const dzCampaignKeys keys = dzCampaignKeys::read(config);
    // Players are placed only when a list was given, and the audience is filled only when the
    // scene has a background.
    if (roundPlayers) {
        keys.placePlayers(*roundPlayers);
    }
    if (dzBackground* background = scene ? scene->getBackground() : nullptr) {
        background->setAudienceFill(keys.audienceFill);
    }
    return true;
}

void dzGmChallengeManager::reactAudience(int32_t reaction) const
{
    dzBackground* background = scene ? scene->getBackground() : nullptr;
    if (background && background->audience) {
        background->audience->react(reaction);
    }
}

dzHUDCounter* dzGmChallengeManager::makeCounter(const std::string& iconFrame, const engine::Vec2& position,
    const std::string& text, float spacing, float labelOffsetY)
{
    // The counter is created with the value 0.
    dzHUDCounter* counter = dzHUDCounter::create(0, iconFrame, kCounterFont);
    if (!counter) {
        engine::logMessage(
            "dzGmChallengeManager: the counter of '%s' cannot be built; the challenge plays without",
            iconFrame.c_str());
        return nullptr;
    }
    counter->setPosition(position);
    counter->setText(text);
    counter->setScale(2.0f);
    counter->spacing = spacing;
    counter->labelOffsetY = labelOffsetY;
    counter->setIconSide(counter->iconSide);
    return counter;
}

void dzGmChallengeManager::addObjectiveCounter(const std::string& iconFrame, const engine::Vec2& position,
    const std::string& text, float spacing, float labelOffsetY)
{
    // Replaces any earlier counter pointer; a null result is kept as null and nothing is added to
    // the scene.
    objectiveCounter = makeCounter(iconFrame, position, text, spacing, labelOffsetY);
    auto* sceneNode = dynamic_cast<engine::Node*>(scene);
    if (objectiveCounter && sceneNode) {
        sceneNode->addChild(objectiveCounter, kCounterZ);
    }
}

void dzGmChallengeManager::finish(bool won)
{
    // The ended flag makes every call after the first do nothing, so the delegate hears of the end
    // at most once.
    if (ended) {
        return;
    }
    ended = true;
    if (delegate) {
        delegate->gameModeDidFinish(this, won);
    }
    dzArenaServices& services = dzArenaServices::get();
    // A loss plays its sting and records nothing in the save.
    if (!won) {
        services.playEvent("event:/Campaign/campaignLost");
        return;
    }
    services.playEvent("event:/Campaign/campaignWon");
    const int32_t k = setupParam("challengeNum");
    const int32_t a = currentGameSetup.arena;
    // Example: arena 1, challenge 3 is recorded as "challenge_completed_13".
    markChallengeCompleted(a * kChallengesPerArena + k);
    // True only for challenge 10 or higher. Arena 0 unlocks arena 1 with achievement 6. Arena 1
    // unlocks arena 2 with both achievements 6 and 7. Arena 2 unlocks only achievement 8.
    if (k + 1 > kChallengesPerArena) {
        if (a >= kLastArena) {
            services.unlockAchievement(kCompleteArenaThree);
        } else {
            unlockArena(a + 1);
            services.unlockAchievement(kCompleteArenaOne);
            if (a == 1) {
                services.unlockAchievement(kCompleteArenaTwo);
            }
        }
    } else {
        // Example: winning arena 1, challenge 3 unlocks kSurvivedDragon; the other entries do not
        // match.
        for (const ChallengeAchievement& entry : kChallengeAchievements) {
            if (entry.arena == a && entry.challengeNum == k) {
                services.unlockAchievement(entry.achievement);
            }
        }
    }
    // One save writes the completed flag, the arena state and the card states together.
    if (dzSettingsFile* save = saveFile()) {
        // The id is captured by value so the callback can name it in the log.
        const int n = a * kChallengesPerArena + k;
        save->save([n](dzSettingsFile::State state) {
            // Every state other than Ready is only logged; the flags set earlier stay in memory.
            if (state != dzSettingsFile::Ready) {
                engine::logMessage(
                    "dzGmChallengeManager: challenge %d is won but '%s' could not be written (state "
                    "%d); the next save keeps it",
                    n, kSaveFile, static_cast<int>(state));
            }
        });
    }
}

void dzGmChallengeManager::loadChallenges()
{
    // A process-wide flag; it is set even when the file is empty, so a missing file is not read
    // again.
    static bool loaded = false;
    if (loaded) {
        return;
    }
    const std::string text = readScrambledDataFile("TVL_challenges.dat");
    if (!text.empty()) {
        parseChallengesData(text.c_str());
    }
    loaded = true;
}

dzGameSetup* dzGmChallengeManager::getChallengeSetup(int arena, uint16_t challengeNum)
{
    // Example: arena 2, challenge 4 looks up "challenge_24".
    const std::string key = "challenge_" + std::to_string(arena * kChallengesPerArena + challengeNum);
    const auto found = challengeSetupTable.find(key);
    if (found == challengeSetupTable.end()) {
        engine::logMessage("dzGmChallengeManager: no challenge %d of arena %d ('%s') in the challenge table",
            static_cast<int>(challengeNum), arena, key.c_str());
        return nullptr;
    }
    // Writes into the table's own record, so the value stays for later callers of the same
    // challenge.
    found->second.params["challengeNum"] = engine::Value(static_cast<int>(challengeNum));
    return &found->second;
}

bool dzGmChallengeManager::isChallengeCompleted(int n)
{
    const dzSettingsFile* save = saveFile();
    return save && save->getBool(completedKey(n), false);
}

void dzGmChallengeManager::markChallengeCompleted(int n)
{
    if (dzSettingsFile* save = saveFile()) {
        save->setBool(completedKey(n), true);
    }
}

std::string dzGmChallengeManager::arenaName(int arena)
{
    static const char* const kNames[] = { "Arena_One", "Arena_Two", "Arena_Three" };
    // Example: arena 3, or -1, gives "ERROR!".
    return arena >= 0 && arena <= kLastArena ? kNames[arena] : "ERROR!";
}

int dzGmChallengeManager::getArenaState(int arena)
{
    // Arena 0 always answers 2 without reading the save.
    if (arena == 0) {
        return 2;
    }
    const dzSettingsFile* save = saveFile();
    return save ? save->getInt(arenaName(arena), 0) : 0;
}

void dzGmChallengeManager::unlockArena(int arena)
{
    dzSettingsFile* save = saveFile();
    // Only a locked arena (0) changes; states 1 and 2 are never lowered. unlockArena(0) never
    // writes, because getArenaState(0) is 2.
    if (save && getArenaState(arena) == 0) {
        save->setInt(arenaName(arena), 1);
    }
    dzCardCatalogue* catalogue = dzCardCatalogue::getInstance();
    // The cards are unlocked, and saveStates called, whether or not "save.sav" exists.
    for (dzCardCatalogueEntry* entry : catalogue->getAllEntries()) {
        if (entry->arena == arena && entry->state == dzCardCatalogueEntry::Locked) {
            entry->state = dzCardCatalogueEntry::Available;
        }
    }
    catalogue->saveStates();
}
