/*
 * Builds the arcade game-over screen. init reads the finished run once through readRun and drops a
 * board onto the screen. The board holds flip-card rows for barrels, best, time, coins and wallet,
 * plus a menu of three buttons. The leaderboards button follows the leaderboard singleton's state:
 * showLeaderboardState sets its first look, and while the state is Busy it schedules
 * updateLeaderboardsButton to cycle the loading dots until another state ends the poll. onExit
 * stops any poll still running. The button handlers hand control onward: retry restarts the round,
 * leaderboards replaces this screen on the controller's stack, and main menu changes scene.
 */
#include "game/frontend/dzMenuArcadeGameOver.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/app/stats/dzStats.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzMenuArcadeLeaderboards.h"
#include "game/frontend/dzRunTrace.h"
#include "game/frontend/dzSceneChange.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "game/ui/widgets/dzFlipCardStripTime.h"
#include "game/ui/widgets/dzWidgetLook.h"

// init places the board at the start position, and dropIn then moves it to the rest position lower
// down.
const engine::Vec2 dzMenuArcadeGameOver::kStartPosition(1.0f, 333.0f);
const engine::Vec2 dzMenuArcadeGameOver::kRestPosition(1.0f, 27.0f);

namespace {

// Board-local positions of the rows and buttons.
const engine::Vec2 kTitlePosition(238.0f, 252.0f);
// Because addRows anchors the caption at (1, 0.5), this x is the caption's right edge; its fitted
// width is 189 - 8 = 181.
const engine::Vec2 kSmashedLabelPosition(189.0f, 181.0f);
constexpr float kCaptionMargin = 8.0f;
const engine::Vec2 kSmashedIconPosition(210.0f, 180.0f);
const engine::Vec2 kSmashedStripPosition(231.0f, 193.0f);
const engine::Vec2 kBestIconPosition(91.0f, 108.0f);
const engine::Vec2 kBestStripPosition(108.0f, 113.0f);
const engine::Vec2 kTimeIconPosition(91.0f, 56.0f);
const engine::Vec2 kTimeStripPosition(108.0f, 61.0f);
const engine::Vec2 kCoinsIconPosition(296.0f, 108.0f);
const engine::Vec2 kCoinsStripPosition(313.0f, 113.0f);
const engine::Vec2 kWalletIconPosition(296.0f, 56.0f);
const engine::Vec2 kWalletStripPosition(313.0f, 61.0f);
// All three buttons share this y; their columns sit 109 units apart, with the leaderboards one at
// the title's x of 238.
constexpr float kButtonY = -1.0f;
constexpr float kRetryX = 129.0f;
constexpr float kLeaderboardsX = 238.0f;
constexpr float kMainMenuX = 347.0f;

// The smashed row and the personal-best row both use this frame.
constexpr const char* kBarrelIcon = "TVL_menu_icon_barrel.png";
// addButtons reads the three leaderboards-button keys once and caches their texts.
constexpr const char* kLoadingKey = "button_leaderboards_loading";
constexpr const char* kOfflineKey = "button_leaderboards_offline";
constexpr const char* kLeaderboardsKey = "button_leaderboards";

// Each call looks the key up through the localisation singleton, so callers that reuse a text keep
// their own copy.
std::string text(const char* key)
{
    return dzLocalization::getInstance()->getText(key);
}

// The number a strip's digit cards show, blank cards skipped; -1 without a strip.
int32_t shownNumber(const dzFlipCardStripScore* strip)
{
    if (!strip) {
        return -1;
    }
    // Reads the digits left to right: blank, blank, blank, 1, 2, 3 gives 123. The dynamic_cast
    // skips cards that are not numbers, such as an inserted icon.
    int32_t number = 0;
    for (const dzFlipCard* card : strip->cards) {
        const auto* digit = dynamic_cast<const dzFlipCardNumber*>(card);
        if (digit && digit->getValue() != dzFlipCardNumber::kBlank) {
            number = number * 10 + digit->getValue();
        }
    }
    return number;
}

// showLeaderboardState calls this on every run, so each poll sees the current state.
dzLeaderBoards::State leaderboardState()
{
    return dzLeaderBoards::getInstance()->getState();
}

} // namespace

// On a failed init the object is deleted directly, since it is not yet autoreleased, and null is
// returned. On success it joins the autorelease pool, so the caller must retain it or add it to a
// parent.
dzMenuArcadeGameOver* dzMenuArcadeGameOver::create(dzGmBaseManager* arcadeManager, bool reopened)
{
    auto* screen = new dzMenuArcadeGameOver();
    if (!screen->init(arcadeManager, reopened)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuArcadeGameOver::~dzMenuArcadeGameOver() = default;

// Best and wallet come from stats whatever the manager is, and seconds come from any non-null
// manager. Barrels, coins and newBest come only from an arcade manager, so a null manager leaves
// them at zero.
dzMenuArcadeGameOver::Run dzMenuArcadeGameOver::readRun(dzGmBaseManager* arcadeManager)
{
    Run run;
    run.personalBest = dzGmArcadeManager::getHighScore();
    run.wallet = getTotalCurrency();
    if (arcadeManager) {
        run.seconds = arcadeManager->elapsed;
    }
    if (auto* arcade = dynamic_cast<dzGmArcadeManager*>(arcadeManager)) {
        // newBest needs bestBeforeRound at or above zero, so a negative value never marks one.
        // With bestBeforeRound 10, 11 barrels mark a new best and 10 do not.
        run.barrels = arcade->barrelsGrabbed;
        run.coins = arcade->coinsCollected;
        // The shown best already counts this run; the best before it tells a new one.
        run.newBest = arcade->bestBeforeRound >= 0 && run.barrels > arcade->bestBeforeRound;
    } else {
        engine::logMessage("arcade game over: no arcade manager; the board shows no run");
    }
    return run;
}

// One cycle is four RotateTo steps of 0.08 s, so 0.32 s going +6, -6, +6, -6 degrees. The targets
// are absolute angles, so repeating does not drift. The trailing nullptr ends the variadic list.
void dzMenuArcadeGameOver::rockNode(engine::Node* node)
{
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(kRockStepSeconds, kRockAngle),
            engine::RotateTo::create(kRockStepSeconds, -kRockAngle), engine::RotateTo::create(kRockStepSeconds, kRockAngle),
            engine::RotateTo::create(kRockStepSeconds, -kRockAngle), nullptr)));
}

// Strips trailing dots: "Loading..." gives "Loading". An empty or all-dot text gives an empty
// string, because find_last_not_of returns npos.
std::string dzMenuArcadeGameOver::loadingBase(const std::string& loading)
{
    const size_t end = loading.find_last_not_of('.');
    return end == std::string::npos ? std::string() : loading.substr(0, end + 1);
}

// Convenience form that returns a fresh string rather than reusing a buffer.
std::string dzMenuArcadeGameOver::nextLoadingText(const std::string& current, const std::string& loading)
{
    std::string next;
    nextLoadingText(current, loadingBase(loading), next);
    return next;
}

// From base "Loading" the steps are "Loading.", "Loading..", "Loading...", then back to the base.
// A text with "..." anywhere in it resets to the base.
void dzMenuArcadeGameOver::nextLoadingText(
    const std::string& current, const std::string& base, std::string& next)
{
    // The tables write the text with its dots ("Loading..."); the dots are counted here.
    if (current.find("...") == std::string::npos) {
        next.assign(current);
        next.push_back('.');
    } else {
        next.assign(base);
    }
}

bool dzMenuArcadeGameOver::init(dzGmBaseManager* arcadeManager, bool isReopened)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // Kept so onLeaderboards can pass it to the leaderboard screen, which passes it back when it
    // reopens this board.
    _manager = arcadeManager;
    reopened = isReopened;
    const Run run = readRun(arcadeManager);

    dzBoardParts::addBackdrop(this);
    board = dzBoardParts::addBoard(this, kBoardFrame);
    menu = dzMenu::create();
    // A false return here or below makes create delete the screen.
    if (!board || !menu) {
        return false;
    }
    board->setPosition(kStartPosition);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
    if (engine::Label* title = dzBoardParts::createCaption(dzBoardParts::kTitleFont, text("title_game_over"))) {
        title->setPosition(kTitlePosition);
        board->addChild(title);
    }
    // Both helpers add to board, and addButtons also adds to menu, so both must exist first.
    addRows(run);
    addButtons();
    // addButtons nulls both pointers when any button fails, and init treats that as failure.
    if (!retryButton || !leaderboardsButton) {
        return false;
    }
    // A board reopened from the leaderboard screen selects the leaderboards button; a fresh one
    // selects retry. The cast gives both arms one type.
    menu->selectItem(reopened ? static_cast<dzMenuItem*>(leaderboardsButton) : retryButton);
    board->addChild(menu);
    // The rocking needs both a new best and a created first-row icon; CallFuncN passes the icon to
    // rockNode after 0.7 s.
    if (run.newBest && smashedIcon) {
        smashedIcon->icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(kRockDelay), engine::CallFuncN::create(&rockNode), nullptr));
    }
    // Last step, once board and menu are complete: both move from the start to the rest position.
    dzBoardParts::dropIn(board, menu, kRestPosition, 0.0f);
    return true;
}

// Rows fail one at a time: an icon or strip that cannot be created is skipped, and each created
// one flips after 0.4 s.
void dzMenuArcadeGameOver::addRows(const Run& run)
{
    if (engine::Label* smashed = dzBoardParts::createCaption(dzBoardParts::kTitleFont, text("death_smashed"))) {
        smashed->setAlignment(engine::TextHAlignment::RIGHT);
        // The text ends at x 189 of the board: a longer one wraps, right-aligned.
        dzFitLabel(smashed, kSmashedLabelPosition.x - kCaptionMargin, 0.0f);
        // A right anchor makes the position mark the caption's right edge, so a wrapped caption
        // stays flush with the icon.
        smashed->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        smashed->setPosition(kSmashedLabelPosition);
        board->addChild(smashed);
    }
    struct IconRow {
        const char* frame;
        engine::Vec2 position;
    };
    // The entries pair with the calls below by order, not with scores[] by index. The time row has
    // an icon, but its strip comes from dzFlipCardStripTime, so scores holds only four rows.
    const IconRow icons[] = {
        { kBarrelIcon, kSmashedIconPosition },
        { kBarrelIcon, kBestIconPosition },
        { "TVL_menu_icon_time.png", kTimeIconPosition },
        { "TVL_menu_icon_coin.png", kCoinsIconPosition },
        { "TVL_menu_icon_wallet.png", kWalletIconPosition },
    };
    struct ScoreRow {
        bool big;
        int32_t value;
        const char* captionKey;
        engine::Vec2 position;
    };
    // Only the first row uses the big strip and has no caption. Every strip gets kDigits, 6, digit
    // cards.
    const ScoreRow scores[] = {
        { true, run.barrels, nullptr, kSmashedStripPosition },
        { false, run.personalBest, "death_personal_best", kBestStripPosition },
        { false, run.coins, "death_collected", kCoinsStripPosition },
        { false, run.wallet, "death_wallet", kWalletStripPosition },
    };
    // Rows in the order of the board: smashed, best, time, coins, wallet.
    auto addIcon = [this](const IconRow& row) {
        dzFlipCardIcon* icon = dzFlipCardIcon::create(row.frame, true);
        if (icon) {
            icon->setPosition(row.position);
            board->addChild(icon);
            icon->flip(kFlipDelay);
        }
        return icon;
    };
    auto addScore = [this](const ScoreRow& row) {
        dzFlipCardStripScore* strip = dzFlipCardStripScore::create(row.big, row.value, kDigits, false);
        if (strip) {
            if (row.captionKey) {
                strip->setTitle(text(row.captionKey));
            }
            strip->setPosition(row.position);
            board->addChild(strip);
            strip->flip(kFlipDelay);
        }
        return strip;
    };
    // The calls run in board order, and only the first icon is kept for the rocking in init.
    smashedIcon = addIcon(icons[0]);
    const dzFlipCardStripScore* smashedStrip = addScore(scores[0]);
    addIcon(icons[1]);
    const dzFlipCardStripScore* bestStrip = addScore(scores[1]);
    addIcon(icons[2]);
    if (dzFlipCardStripTime* time = dzFlipCardStripTime::create(text("death_session_time"), run.seconds)) {
        time->setPosition(kTimeStripPosition);
        board->addChild(time);
        time->flip(kFlipDelay);
    }
    addIcon(icons[3]);
    const dzFlipCardStripScore* coinsStrip = addScore(scores[2]);
    addIcon(icons[4]);
    const dzFlipCardStripScore* walletStrip = addScore(scores[3]);
    // The trace reads the numbers back from the strips' cards, so it records what the board shows;
    // a missing strip reports -1.
    dzRunTrace::note("game_over",
        "barrels " + std::to_string(shownNumber(smashedStrip)) + " best "
            + std::to_string(shownNumber(bestStrip)) + " coins " + std::to_string(shownNumber(coinsStrip))
            + " wallet " + std::to_string(shownNumber(walletStrip)));
}

// The reserve lets the polled steps fill _buttonText without reallocating: a base of "Loading" (7
// chars) reserves 10, room for "Loading...".
void dzMenuArcadeGameOver::addButtons()
{
    _loadingBase = loadingBase(text(kLoadingKey));
    _readyText = text(kLeaderboardsKey);
    _offlineText = text(kOfflineKey);
    // Room for the base and its three dots.
    _buttonText.reserve(_loadingBase.size() + 3);
    retryButton = dzBigButton::createPrev(text("button_retry"));
    leaderboardsButton = dzBigButton::create(_readyText);
    dzBigButton* mainMenu = dzBigButton::create(text("button_main_menu"));
    // Nulling both pointers is the failure signal init checks.
    if (!retryButton || !leaderboardsButton || !mainMenu) {
        retryButton = nullptr;
        leaderboardsButton = nullptr;
        return;
    }
    struct Button {
        dzBigButton* button;
        float x;
        void (dzMenuArcadeGameOver::*onActivate)(dzMenuItem*);
    };
    const Button buttons[] = {
        { retryButton, kRetryX, &dzMenuArcadeGameOver::onRetry },
        { leaderboardsButton, kLeaderboardsX, &dzMenuArcadeGameOver::onLeaderboards },
        { mainMenu, kMainMenuX, &dzMenuArcadeGameOver::onMainMenu },
    };
    int32_t column = 0;
    for (const Button& entry : buttons) {
        entry.button->setPosition(entry.x, kButtonY);
        // The lambda captures this and its own member-function pointer, so each button calls its
        // own handler on this screen.
        entry.button->setOnActivate([this, handler = entry.onActivate](dzMenuItem* item) { (this->*handler)(item); });
        // column++ gives columns 0, 1 and 2 in row 0, so menu navigation crosses the buttons in
        // this order.
        menu->addItem(entry.button, { { column++, 0 } });
    }
    // The first look of the leaderboards button; a Busy state starts the poll from here.
    showLeaderboardState(false);
}

// Only addButtons calls this with false, so the poll is scheduled at most once per board. Later
// Busy calls advance the dots from the label's current text.
void dzMenuArcadeGameOver::showLeaderboardState(bool polling)
{
    const auto poll = schedule_selector(dzMenuArcadeGameOver::updateLeaderboardsButton);
    const dzLeaderBoards::State state = leaderboardState();
    if (state == dzLeaderBoards::Busy) {
        if (polling) {
            // The next step is built from whatever the label shows now, reusing _buttonText's
            // buffer.
            nextLoadingText(leaderboardsButton->label->getString(), _loadingBase, _buttonText);
            leaderboardsButton->setText(_buttonText);
        } else {
            leaderboardsButton->setDisabled(true);
            schedule(poll, kPollSeconds);
            leaderboardsButton->setText(_loadingBase);
        }
        return;
    }
    // Ready, idle or failed: the button's last change.
    if (polling) {
        // Only a poll can have a schedule to stop, because the first call schedules only when
        // Busy.
        unschedule(poll);
    }
    const bool ready = state == dzLeaderBoards::Ready;
    // Idle and failed states both leave the button disabled, showing the offline text.
    leaderboardsButton->setDisabled(!ready);
    leaderboardsButton->setText(ready ? _readyText : _offlineText);
}

// Every call is a poll step, and dt is not used.
void dzMenuArcadeGameOver::updateLeaderboardsButton(float /*dt*/)
{
    showLeaderboardState(true);
}

// The base exit runs first; the guard avoids unscheduling a poll that was never started or has
// already ended.
void dzMenuArcadeGameOver::onExit()
{
    dzMenuScene::onExit();
    const auto poll = schedule_selector(dzMenuArcadeGameOver::updateLeaderboardsButton);
    if (isScheduled(poll)) {
        unschedule(poll);
    }
}

void dzMenuArcadeGameOver::onRetry(dzMenuItem*)
{
    dzBoardParts::retryRound("arcade game over");
}

// With no controller the board stays and the call is logged. If the leaderboard screen fails to
// build, nothing changes.
void dzMenuArcadeGameOver::onLeaderboards(dzMenuItem*)
{
    if (!controller) {
        engine::logMessage("arcade game over: no screen stack to open the leaderboards on");
        return;
    }
    if (dzMenuArcadeLeaderboards* leaderboards = dzMenuArcadeLeaderboards::create(_manager)) {
        // The controller releases this board while it replaces it.
        const dzRetainScope keep(this);
        // The retain scope holds this screen until the handler returns, even though replace
        // releases it.
        controller->replace(leaderboards);
    }
}

// Goes to the arena of currentGameSetup, fading over kHubFadeSeconds, 0.35 s.
void dzMenuArcadeGameOver::onMainMenu(dzMenuItem*)
{
    dzChangeScene(dzArenaSelectScene::create(currentGameSetup.arena, 0, true), dzSceneTransition::Fade,
        kHubFadeSeconds, "the hub");
}
