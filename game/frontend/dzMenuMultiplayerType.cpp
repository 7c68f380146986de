/*
 * Builds the multiplayer choice screen as one row of three big buttons, made from the kButtons
 * table in column order. Each button calls its member handler on this screen through a
 * pointer-to-member captured in a lambda. Co-op calls the owner's onStart at once. Versus pushes a
 * button-count screen on the same controller and passes it onStart. Back calls the owner's onBack.
 * Each handler logs a missing callback or controller and ignores the press, and each holds a
 * retain on this screen across the call that can release it.
 */
#include "game/frontend/dzMenuMultiplayerType.h"

#include "engine/foundation/Log.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzMenuVersusButtonSelect.h"
#include "game/frontend/dzStartGame.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzBigButton.h"

#include <array>

namespace {

constexpr float kButtonsY = -117.0f;

// One button of the row: its localisation key, whether it is made with createPrev, its menu
// column, its x and the handler it calls.
struct TypeButton {
    const char* textKey;
    bool previous;
    int32_t column;
    float x;
    // init compares this pointer by value to pick out the back and versus buttons, so an entry
    // with another handler is neither.
    void (dzMenuMultiplayerType::*onActivate)(dzMenuItem*);
};

// In the order the menu takes them: back becomes current first.
const std::array<TypeButton, 3> kButtons = { {
    { "button_back", true, 0, -140.0f, &dzMenuMultiplayerType::onBackButton },
    { "button_versus", false, 1, 0.0f, &dzMenuMultiplayerType::onVersus },
    { "button_cooperative", false, 2, 140.0f, &dzMenuMultiplayerType::onCooperative },
} };

} // namespace

// A failed init deletes the screen at once; a successful one is autoreleased, so the caller must
// retain it or add it to a parent.
dzMenuMultiplayerType* dzMenuMultiplayerType::create()
{
    auto* screen = new dzMenuMultiplayerType();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuMultiplayerType::~dzMenuMultiplayerType() = default;

bool dzMenuMultiplayerType::init()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    dzMenu* menu = dzMenu::create();
    if (!menu) {
        return false;
    }
    menu->wrapColumns = false;
    menu->swallowEvents = true;
    dzLocalization* texts = dzLocalization::getInstance();
    dzMenuItem* back = nullptr;
    dzMenuItem* versus = nullptr;
    // Buttons are made and added in table order; the first one that cannot be made ends init with
    // false before the menu is added to the screen.
    for (const TypeButton& entry : kButtons) {
        const std::string text = texts->getText(entry.textKey);
        dzBigButton* button = entry.previous ? dzBigButton::createPrev(text) : dzBigButton::create(text);
        if (!button) {
            return false;
        }
        button->setPosition(entry.x, kButtonsY);
        // The member pointer is captured by value, so each button calls its own handler on this
        // screen.
        button->setOnActivate([this, handler = entry.onActivate](dzMenuItem* item) { (this->*handler)(item); });
        menu->addItem(button, { { entry.column, 0 } });
        if (entry.onActivate == &dzMenuMultiplayerType::onBackButton) {
            back = button;
        } else if (entry.onActivate == &dzMenuMultiplayerType::onVersus) {
            versus = button;
        }
    }
    // Versus has focus first, and back becomes the menu's back item, so the back control acts as
    // the back button.
    menu->selectItem(versus);
    menu->setBackItem(back);
    addChild(menu);
    return true;
}

void dzMenuMultiplayerType::onCooperative(dzMenuItem*)
{
    // The owner replaces the scene; keep this screen alive until the call returns.
    if (!onStart) {
        engine::logMessage("multiplayer menu: no start callback is set; co-op does not start");
        return;
    }
    const dzRetainScope keep(this);
    // Co-op passes zero as the button count, the third argument of StartCallback.
    onStart(kDzGameModeCoop, kDzGameSubModeCoop, 0);
}

void dzMenuMultiplayerType::onVersus(dzMenuItem*)
{
    if (!controller) {
        engine::logMessage("multiplayer menu: no screen stack to open the versus set-up on");
        return;
    }
    dzMenuVersusButtonSelect* versus = dzMenuVersusButtonSelect::create();
    if (!versus) {
        engine::logMessage("multiplayer menu: the versus set-up cannot be built; the menu stays");
        return;
    }
    versus->setOnStart(onStart);
    // Pushing can take this screen off the top of the stack, so it is kept alive until the push
    // returns.
    const dzRetainScope keep(this);
    controller->push(versus);
}

void dzMenuMultiplayerType::onBackButton(dzMenuItem*)
{
    if (!onBack) {
        engine::logMessage("multiplayer menu: no back callback is set");
        return;
    }
    const dzRetainScope keep(this);
    onBack();
}
