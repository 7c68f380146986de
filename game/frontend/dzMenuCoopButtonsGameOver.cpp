/*
 * Builds the co-op game-over board: four head icons, a score strip and a best strip, and retry and
 * main-menu buttons. It then drops the board in and flips the heads and strips after 0.4 s. The
 * best comes from recordBest, which reads the arena's co-op high-score stat and raises it when
 * this game's score beats it. onMainMenu opens the hub on the arena of currentGameSetup.
 */
#include "game/frontend/dzMenuCoopButtonsGameOver.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzStats.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzMultiplayerBoardParts.h"
#include "game/frontend/dzSceneChange.h"
#include "game/modes/dzGmCoopKofthManager.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"

#include <array>
#include <vector>

namespace {

constexpr const char* kBoardFrame = "TVL_menu_board_coop_gameover.png";
// Menu index passed to the hub by onMainMenu.
constexpr int32_t kHubMultiplayer = 2;
constexpr float kFlipDelay = 0.4f;
const engine::Vec2 kTitlePosition(223.0f, 221.0f);
const engine::Vec2 kScorePosition(212.0f, 155.0f);
const engine::Vec2 kBestPosition(212.0f, 70.0f);
const engine::Vec2 kRetryPosition(162.0f, -30.0f);
const engine::Vec2 kMainMenuPosition(284.0f, -30.0f);
const engine::Vec2 kRest(-2.0f, 42.0f);

// Indexed by arena 0 to 2; recordBest returns 0 for any other arena.
constexpr std::array<const char*, 3> kBestStats { "high_score_coop_buttons_arena_one",
    "high_score_coop_buttons_arena_two", "high_score_coop_buttons_arena_three" };

struct Head {
    const char* frame;
    engine::Vec2 position;
};
// Two heads sit beside each strip: the row at 142 beside the score strip at 155, the row at 56
// beside the best strip at 70.
const std::array<Head, 4> kHeads { {
    { "TVL_menu_icon_max_head.png", { 159.0f, 142.0f } },
    { "TVL_menu_icon_willy_head.png", { 183.0f, 142.0f } },
    { "TVL_menu_icon_max_head.png", { 159.0f, 56.0f } },
    { "TVL_menu_icon_willy_head.png", { 183.0f, 56.0f } },
} };

} // namespace

dzMenuCoopButtonsGameOver* dzMenuCoopButtonsGameOver::create()
{
    auto* screen = new dzMenuCoopButtonsGameOver();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuCoopButtonsGameOver::~dzMenuCoopButtonsGameOver() = default;

bool dzMenuCoopButtonsGameOver::init()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    dzLocalization* texts = dzLocalization::getInstance();
    board = dzMultiplayerBoardParts::addBoard(this, kBoardFrame, texts->getText("title_game_over"), kTitlePosition);
    menu = dzMenu::create();
    if (!board || !menu) {
        return false;
    }

    std::vector<dzFlipCardIcon*> heads;
    for (const Head& head : kHeads) {
        // An icon that cannot be made is skipped; the others still show and flip.
        if (dzFlipCardIcon* icon = dzFlipCardIcon::create(head.frame, true)) {
            icon->setPosition(head.position);
            board->addChild(icon);
            heads.push_back(icon);
        }
    }

    const int32_t count = dzGmCoopKofthManager::score;
    // Recorded before the strips are built, so the best strip already shows the raised value when
    // this game beat the record.
    const int32_t best = recordBest(currentGameSetup.arena, count);
    scoreStrip = dzMultiplayerBoardParts::addCountStrip(board, count, texts->getText("mp_coop_end_score"), kScorePosition);
    bestStrip = dzMultiplayerBoardParts::addCountStrip(board, best, texts->getText("mp_coop_end_best"), kBestPosition);

    dzBigButton* retry = dzBigButton::createPrev(texts->getText("button_retry"));
    dzBigButton* mainMenu = dzBigButton::create(texts->getText("button_main_menu"));
    if (!retry || !mainMenu) {
        return false;
    }
    // Both handlers are static functions, so neither captures this screen.
    retry->setOnActivate(&dzMultiplayerBoardParts::retry);
    mainMenu->setOnActivate(&dzMenuCoopButtonsGameOver::onMainMenu);
    dzMultiplayerBoardParts::dropInWithButtons(board, menu, retry, kRetryPosition, mainMenu, kMainMenuPosition, kRest);
    // The flips start after the board's drop is set up, each with the same 0.4 s delay; a strip
    // that could not be made is skipped.
    for (dzFlipCardIcon* head : heads) {
        head->flip(kFlipDelay);
    }
    for (dzFlipCardStripScore* strip : { bestStrip, scoreStrip }) {
        if (strip) {
            strip->flip(kFlipDelay);
        }
    }
    return true;
}

int32_t dzMenuCoopButtonsGameOver::recordBest(int32_t arena, int32_t count)
{
    // The range check keeps the lookup inside kBestStats.
    if (arena < 0 || arena >= static_cast<int32_t>(kBestStats.size())) {
        return 0;
    }
    const char* name = kBestStats[static_cast<size_t>(arena)];
    dzStats* stats = dzStats::getInstance();
    dzStatRecord* best = stats->findStat(name);
    // An unknown stat returns the count itself, so the best strip matches the score strip.
    if (!best) {
        engine::logMessage("co-op board: no stat '%s'; the best shows this game's %d and nothing is saved", name,
            static_cast<int>(count));
        return count;
    }
    // Only a strictly higher count changes the stat. With a best of 12, a count of 15 stores 15
    // and returns 15, while a count of 10 returns 12 and writes nothing.
    if (count > best->value.asInt()) {
        best->value = static_cast<int>(count);
        // Only Remote or Local records mark the store dirty; other storage kinds are changed and
        // notified without marking it.
        if (best->storage == dzStatRecord::Remote || best->storage == dzStatRecord::Local) {
            stats->markDirty();
        }
        stats->notifyStatChanged(best);
    }
    return best->value.asInt();
}

void dzMenuCoopButtonsGameOver::onMainMenu(dzMenuItem*)
{
    // Uses the same fade length as the challenge boards' main-menu action.
    dzChangeScene(dzArenaSelectScene::create(currentGameSetup.arena, kHubMultiplayer, true),
        dzSceneTransition::Fade, kHubFadeSeconds, "the hub");
}
