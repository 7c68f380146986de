/*
 * Builds the campaign screen for one arena: a menu of a back button and up to ten challenge
 * buttons in two rows, each activation forwarded to the owner's callbacks. isUnlocked decides
 * which buttons are playable from the challenge table and the completion record. The last unlocked
 * button built becomes the first selection. The callbacks are read only at activation, so the
 * owner can set them after create returns.
 */
#include "game/frontend/dzMenuCampaign.h"

#include "game/app/localisation/dzLocalization.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzChallengeButton.h"

namespace {

const engine::Vec2 kBackPosition(-180.0f, -122.0f);
constexpr float kUpperRowY = -72.0f;
constexpr int32_t kPerRow = 5;

} // namespace

dzMenuCampaign* dzMenuCampaign::create(int32_t arena)
{
    auto* screen = new dzMenuCampaign();
    if (!screen->init(arena)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuCampaign::~dzMenuCampaign() = default;

bool dzMenuCampaign::isUnlocked(int32_t arena, int32_t challenge)
{
    if (!dzGmChallengeManager::getChallengeSetup(arena, static_cast<uint16_t>(challenge))) {
        return false;
    }
    // Campaign number across arenas: arena 1, challenge 3 gives n = 13, which unlocks once
    // challenge 12 is completed. n is 1 only for arena 0, challenge 1, which starts the chain.
    const int32_t n = arena * kChallenges + challenge;
    return n == 1 || dzGmChallengeManager::isChallengeCompleted(n - 1);
}

bool dzMenuCampaign::init(int32_t arena)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    onChallengeSelected = nullptr;
    menu = dzMenu::create();
    if (!menu) {
        return false;
    }
    menu->swallowEvents = true;
    menu->wrapColumns = false;
    menu->wrapRows = false;

    dzBigButton* back = dzBigButton::createPrev(dzLocalization::getInstance()->getText("button_back"));
    if (back) {
        back->setPosition(kBackPosition);
        back->setOnActivate([this](dzMenuItem*) {
            // The owner may pop and release this screen.
            const dzRetainScope keep(this);
            if (onBack) {
                onBack();
            }
        });
        menu->addChild(back, 0);
        // The back button holds column -1 of both rows, so it stands left of column 0 in either
        // row.
        menu->addCells(back, { { kBackColumn, 0 }, { kBackColumn, 1 } });
    }

    // Kept as the first upper cell when no unlocked button is built.
    dzMenuCellPosition selected { 0, 1 };
    for (int32_t c = 1; c <= kChallenges; ++c) {
        const bool unlocked = isUnlocked(arena, c);
        dzChallengeButton* button = dzChallengeButton::create(arena, c, unlocked);
        if (!button) {
            continue;
        }
        const engine::Size& size = button->getContentSize();
        // Layout example for a button 40 wide: the pitch is 50, so columns 0 to 4 sit at x -100,
        // -50, 0, 50 and 100, centred on column 2. The lower row sits the button height plus 10
        // below the upper row's y of -72.
        const float pitch = 1.25f * size.width;
        const bool upper = c <= kPerRow;
        const int32_t column = upper ? c - 1 : c - 1 - kPerRow;
        const float x = static_cast<float>(column - 2) * pitch;
        const float y = upper ? kUpperRowY : kUpperRowY - (size.height + 0.25f * size.width);
        button->setPosition(x, y);
        const dzMenuCellPosition cell { column, upper ? 1 : 0 };
        menu->addItem(button, { cell });
        // Buttons are built in challenge order, so the last unlocked one wins, which is the
        // highest unlocked challenge.
        if (unlocked) {
            selected = cell;
        }
        // c is captured by value so each button reports its own number. The retain scope keeps the
        // screen alive while the callback may pop it.
        button->setOnActivate([this, c](dzMenuItem*) {
            const dzRetainScope keep(this);
            if (onChallengeSelected) {
                onChallengeSelected(c);
            }
        });
    }
    menu->selectCell(selected);
    if (back) {
        menu->setBackItem(back);
    }
    addChild(menu);
    return true;
}
