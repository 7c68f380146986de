/*
 * Builds the arcade leaderboard views for the current arena, keyed by view name, and runs
 * score-upload rounds across them. createBoard opens each board, and onBoardOpened downloads its
 * entries. Once no board is still opening, onBoardOpened starts an upload that was waiting or
 * moves the set to Ready. A round uploads to every board and re-downloads each one. It ends true
 * after all of them succeed, or false at the first failure. Every start, cancel or removal
 * increments a round number, so callbacks carrying an older number are ignored.
 */
#include "game/app/stats/dzLeaderBoards.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzStringUtils.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzLeaderboard_Steam.h"
#include "platform/steam/Storefront.h"

#include <vector>

namespace {

// Holds a raw pointer: getInstance creates the set with new, and destroyInstance drops it through
// release rather than delete.
dzLeaderBoards*& instance()
{
    static dzLeaderBoards* boards = nullptr;
    return boards;
}

// Arena 1 gives "Two", arena 2 gives "Three", and every other value, including 0 and negatives,
// gives "One". For example, arcadeBoardName(2) is "ArcadeArenaThree" and nationalBoardName("FR",
// 1) is "FR_Arcade_Arena_Two".
const char* arenaWord(int arena)
{
    switch (arena) {
    case 1:
        return "Two";
    case 2:
        return "Three";
    default:
        return "One";
    }
}

// Accepts exactly two ASCII letters in either case: "fr" passes, while "FRA", "F1" and "" fail.
bool isCountryCode(const std::string& country)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return country.size() == 2 && letter(country[0]) && letter(country[1]);
}

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

} // namespace

dzLeaderBoards* dzLeaderBoards::getInstance()
{
    if (instance() == nullptr) {
        instance() = new dzLeaderBoards();
    }
    return instance();
}

void dzLeaderBoards::destroyInstance()
{
    if (instance() != nullptr) {
        instance()->release();
        instance() = nullptr;
    }
}

dzLeaderBoards::~dzLeaderBoards()
{
    // Unschedules first, because a pending delayed upload's callback captures this.
    scheduler()->unscheduleAllForTarget(this);
    removeAllBoards();
}

std::string dzLeaderBoards::arcadeBoardName(int arena)
{
    return std::string("ArcadeArena") + arenaWord(arena);
}

std::string dzLeaderBoards::nationalBoardName(const std::string& country, int arena)
{
    return country + "_Arcade_Arena_" + arenaWord(arena);
}

void dzLeaderBoards::createArenaBoards()
{
    // Removing first also resets the state to Idle, so a Failed state from the previous boards
    // does not carry over.
    removeAllBoards();
    if (currentGameSetup.gameMode != kDzGameModeArcade) {
        return;
    }
    const int arena = currentGameSetup.arena;
    const dzLocalization* texts = dzLocalization::getInstance();
    const std::string board = arcadeBoardName(arena);

    // The opening may complete before createBoard returns. In that case onBoardOpened sees this
    // board before its title, type and range are set below.
    dzLeaderboard* global = createBoard(board, "arcade_global");
    global->setTitle(texts->getText("leaderboard_global_top_100"));
    global->setRange({ 0, 100 });

    dzLeaderboard* around = createBoard(board, "arcade_global_around_user");
    around->setRequestType(dzLeaderboard::AroundUser);
    around->setTitle(texts->getText("leaderboard_global_around_you"));
    // The around-user view asks the storefront for rows from -50 to 50 around the player's own
    // entry.
    around->setRange({ -50, 50 });

    dzLeaderboard* friends = createBoard(board, "arcade_friends");
    friends->setRequestType(dzLeaderboard::Friends);
    friends->setTitle(texts->getText("title_leaderboards_friends"));
    friends->setRange({ 0, 100 });

    const steam::Storefront* storefront = steam::Storefront::get();
    // Without a storefront the country is empty, which fails the check below and skips the
    // national board without a log line.
    const std::string country = storefront != nullptr ? storefront->ipCountry() : std::string();
    if (!isCountryCode(country)) {
        // A locale without a territory is common and needs no word; a text
        // that is no country code is said once, not at every round.
        if (!country.empty() && !_badCountryLogged) {
            engine::logMessage("leaderboards: '%s' is no country code, no national board", country.c_str());
            _badCountryLogged = true;
        }
        return;
    }
    dzLeaderboard* national = createBoard(nationalBoardName(country, arena), "arcade_national");
    national->setTitle(
        replaceAll(texts->getText("leaderboard_national_top_100"), "[COUNTRY_CODE]", "[" + country + "]"));
    national->setRange({ 0, 100 });
}

dzLeaderboard* dzLeaderBoards::createBoard(const std::string& boardName, const std::string& key)
{
    // The map holds the new board's reference. A board already stored under the same key is
    // released before the new one replaces it.
    auto* board = new dzLeaderboard_Steam();
    auto existing = _boards.find(key);
    if (existing != _boards.end()) {
        existing->second->release();
    }
    _boards[key] = board;
    enter(Busy);
    // Every board is opened as Global, because open overwrites the request type. Callers set the
    // view's real type afterwards.
    board->open(boardName, dzLeaderboard::Global,
        [this](dzLeaderboard* opened, bool ok) { onBoardOpened(opened, ok); });
    return board;
}

dzLeaderboard* dzLeaderBoards::getBoard(const std::string& key) const
{
    auto found = _boards.find(key);
    return found != _boards.end() ? found->second : nullptr;
}

// Only a board whose lookup is still pending counts as opening. An empty set gives false.
bool dzLeaderBoards::anyBoardOpening() const
{
    for (const auto& [key, board] : _boards) {
        if (!board->isOpened()) {
            return true;
        }
    }
    return false;
}

void dzLeaderBoards::enter(State state)
{
    if (_state != Failed) {
        _state = state;
    }
}

// A failed open marks the set Failed. A successful one downloads the board's rows with an empty
// completion.
void dzLeaderBoards::onBoardOpened(dzLeaderboard* board, bool ok)
{
    if (!ok) {
        _state = Failed;
    } else {
        board->downloadEntries({});
    }
    if (anyBoardOpening()) {
        return;
    }
    // A score that arrived while boards were opening is uploaded now, with the delay it was given.
    // Otherwise the set is Ready unless a round is already running.
    if (_waitingForOpen) {
        _waitingForOpen = false;
        startUpload(_waitingDelay);
    } else if (!_uploading) {
        enter(Ready);
    }
}

void dzLeaderBoards::uploadScore(int32_t score, std::function<void(bool)> done, float delay)
{
    // A second upload is refused at once and leaves the running round untouched.
    if (_uploading) {
        engine::logMessage("leaderboards: an upload is running; the score %d is not uploaded", score);
        if (done) {
            done(false);
        }
        return;
    }
    // The completion is stored before the empty check so that completeOnce can call it and clear
    // the slot.
    _onUploadDone = std::move(done);
    if (_boards.empty()) {
        _state = Failed;
        completeOnce(_onUploadDone, false);
        return;
    }
    _score = score;
    _uploading = true;
    enter(Busy);
    // The upload is parked; onBoardOpened starts it when the last board has finished opening.
    if (anyBoardOpening()) {
        _waitingForOpen = true;
        _waitingDelay = delay;
        return;
    }
    startUpload(delay);
}

void dzLeaderBoards::startUpload(float delay)
{
    // The round expects one success per board present now. With four boards, it ends true only
    // after four downloads succeed.
    _uploadsExpected = static_cast<int32_t>(_boards.size());
    _uploadsDone = 0;
    // Bumping the round turns every callback of an earlier round stale.
    ++_round;
    enter(Busy);
    if (delay > 0.0f) {
        _scheduled = true;
        // Runs once after the delay under kUploadKey, so removeAllBoards can unschedule it by that
        // key.
        scheduler()->schedule([this](float) { doUpload(); }, this, 0.0f, 0, delay, false, kUploadKey);
    } else {
        doUpload();
    }
}

void dzLeaderBoards::doUpload()
{
    _scheduled = false;
    // Each board's callback carries this round's number so that later stages can recognise stale
    // results.
    const int32_t round = _round;
    // A completion may change the boards: walk a retained snapshot and skip
    // boards that left the set meanwhile.
    std::vector<std::pair<std::string, dzLeaderboard*>> snapshot(_boards.begin(), _boards.end());
    for (auto& [key, board] : snapshot) {
        board->retain();
    }
    for (auto& [key, board] : snapshot) {
        if (getBoard(key) == board) {
            // Cancels any earlier upload or download still pending on this board before the new
            // upload replaces its completion.
            board->dropCallbacks();
            board->uploadScore(_score,
                [this, round](dzLeaderboard* uploaded, bool ok) { onBoardUploaded(uploaded, ok, round); });
        }
    }
    for (auto& [key, board] : snapshot) {
        board->release();
    }
}

// The download's result is combined with the upload's ok, so a board counts as done only when both
// steps succeeded.
void dzLeaderBoards::onBoardUploaded(dzLeaderboard* board, bool ok, int32_t round)
{
    // Re-download whatever the outcome; a failed upload still fails the round.
    board->downloadEntries([this, round, ok](dzLeaderboard*, const std::vector<dzLeaderboard::Entry>*,
                               bool downloaded) { onEntriesDownloaded(ok && downloaded, round); });
}

void dzLeaderBoards::onEntriesDownloaded(bool ok, int32_t round)
{
    // Ignores results from an earlier round, or from a round that already ended. After a first
    // failure ends the round, the other boards' results are dropped here.
    if (round != _round || !_uploading) {
        return;
    }
    if (ok) {
        ++_uploadsDone;
        if (_uploadsDone < _uploadsExpected) {
            return;
        }
        // Three boards succeeding give _uploadsDone 1, 2 and 3, and only the third reaches here.
        enter(Ready);
    } else {
        _state = Failed;
    }
    _uploading = false;
    completeOnce(_onUploadDone, ok);
}

void dzLeaderBoards::cancelRequests()
{
    // Only the completion is forgotten. If the round is still parked, _uploading stays true, so it
    // still uploads later and simply reports to nobody.
    _onUploadDone = nullptr;
    // An upload still waiting for its boards or its delay goes ahead without
    // a completion; one in flight is forgotten.
    if (!_waitingForOpen && !_scheduled) {
        _uploading = false;
        _uploadsDone = 0;
        _uploadsExpected = 0;
        ++_round;
    }
    // Also cancels each board's pending upload and download calls, so their callbacks cannot run.
    for (auto& [key, board] : _boards) {
        board->dropCallbacks();
    }
}

// Resets everything: the delayed upload is unscheduled and parked or running rounds are dropped.
// The state returns to Idle, which clears Failed. The map's reference to each board is released.
void dzLeaderBoards::removeAllBoards()
{
    cancelRequests();
    scheduler()->unschedule(kUploadKey, this);
    _uploading = false;
    _waitingForOpen = false;
    _scheduled = false;
    ++_round;
    _state = Idle;
    for (auto& [key, board] : _boards) {
        board->release();
    }
    _boards.clear();
}
