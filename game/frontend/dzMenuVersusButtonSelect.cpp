/*
 * Builds the versus set-up screen: a number button and a back button on one row in a menu.
 * Activating the number calls the start callback stored by `setOnStart` with the versus mode, the
 * buttons sub-mode and the chosen value; back pops this screen off its controller. The callback
 * must be set before the number is activated, or activation only logs.
 */
#include "game/frontend/dzMenuVersusButtonSelect.h"

#include "engine/foundation/Log.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzNumberButton.h"

namespace {

constexpr float kButtonsY = -117.0f;
// Back stands 150 units left of the centred number button on the same row.
constexpr float kBackX = -150.0f;

} // namespace

dzMenuVersusButtonSelect* dzMenuVersusButtonSelect::create()
{
    auto* screen = new dzMenuVersusButtonSelect();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuVersusButtonSelect::~dzMenuVersusButtonSelect() = default;

bool dzMenuVersusButtonSelect::init()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    dzLocalization* texts = dzLocalization::getInstance();
    numberButton = dzNumberButton::create(
        texts->getText("mp_vs_set_buttons_before"), texts->getText("mp_vs_set_buttons_after"));
    dzBigButton* back = dzBigButton::createPrev(texts->getText("button_back"));
    dzMenu* menu = dzMenu::create();
    if (!numberButton || !back || !menu) {
        return false;
    }
    numberButton->setPosition(0.0f, kButtonsY);
    numberButton->setOnActivate([this](dzMenuItem* item) { onNumberChosen(item); });
    back->setPosition(kBackX, kButtonsY);
    back->setOnActivate([this](dzMenuItem* item) { onBackButton(item); });
    menu->wrapColumns = false;
    menu->swallowEvents = true;
    // Number at column 1 right of back at column 0, and selected first so activation starts at
    // once.
    menu->addItem(numberButton, { { 1, 0 } });
    menu->addItem(back, { { 0, 0 } });
    menu->selectItem(numberButton);
    menu->setBackItem(back);
    addChild(menu);
    return true;
}

void dzMenuVersusButtonSelect::setOnStart(const dzMenuMultiplayerType::StartCallback& callback)
{
    onStart = callback;
}

void dzMenuVersusButtonSelect::onNumberChosen(dzMenuItem*)
{
    if (!onStart) {
        engine::logMessage("versus set-up: no start callback is set; the round does not start");
        return;
    }
    // Held through the callback, since starting a round may release this screen while the call
    // still runs.
    const dzRetainScope keep(this);
    onStart(kDzGameModeVersus, kDzGameSubModeVersusButtons, static_cast<int>(numberButton->value));
}

void dzMenuVersusButtonSelect::onBackButton(dzMenuItem*)
{
    if (!controller) {
        engine::logMessage("versus set-up: no screen stack to go back on");
        return;
    }
    const dzRetainScope keep(this);
    // Held for the same reason: popping can drop the last other reference to this screen.
    controller->pop();
}
