/*
 * Builds a placeholder menu page: a centred title at height 60 and one back button at -117, which
 * the menu also treats as its back item. create runs the two-phase set-up and hands out an
 * autoreleased page or null. createBackToMainMenu and initWithTitleKey look the title up in the
 * localisation table, and both route the back action through initWithTitle.
 */
#include "game/frontend/dzStandInPage.h"

#include "engine/rendering/text/Label.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <utility>

namespace {

constexpr const char* kTitleFont = "fonts/TVL_eccentric_big.fnt";
const engine::Color3B kTitleColor { 241, 235, 181 };

} // namespace

dzStandInPage* dzStandInPage::create(const std::string& title, std::function<void()> onBack)
{
    auto* page = new dzStandInPage();
    // A failed init frees the page here, because nothing else holds it before autorelease.
    if (!page->initWithTitle(title, std::move(onBack))) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

dzStandInPage* dzStandInPage::createBackToMainMenu(
    const char* titleKey, dzSceneTransition transition, float seconds)
{
    // transition and seconds are captured by value, so the main-menu call still has them when the
    // button runs long after this function returns.
    return create(dzLocalization::getInstance()->getText(titleKey),
        [transition, seconds] { dzShowMainMenu(transition, seconds); });
}

bool dzStandInPage::initWithTitleKey(const char* titleKey, const std::function<void()>& onBack)
{
    // The page owns the button that runs this, so the reference outlives it.
    return initWithTitle(dzLocalization::getInstance()->getText(titleKey), [&onBack] {
        if (onBack) {
            onBack();
        }
    });
}

bool dzStandInPage::initWithTitle(const std::string& title, std::function<void()> onBack)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // A missing title label is tolerated, and the page still comes up without it.
    if (engine::Label* label = dzCreateLabel(kTitleFont, title, engine::TextHAlignment::CENTER)) {
        dzUseNearestFiltering(label);
        label->setColor(kTitleColor);
        label->setPosition(0.0f, 60.0f);
        addChild(label, 1);
    }
    dzMenu* menu = dzMenu::create();
    dzBigButton* back = dzBigButton::createPrev(dzLocalization::getInstance()->getText("button_back"));
    // Unlike the label, a missing menu or back button makes init fail, and create then deletes the
    // page.
    if (!menu || !back) {
        return false;
    }
    back->setPosition(0.0f, -117.0f);
    back->setOnActivate([onBack = std::move(onBack)](dzMenuItem*) {
        if (onBack) {
            onBack();
        }
    });
    menu->addItem(back, { { 0, 0 } });
    menu->setBackItem(back);
    addChild(menu, 2);
    return true;
}
