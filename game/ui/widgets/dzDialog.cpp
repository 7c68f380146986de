/*
 * Builds and runs the modal question box. create gathers the null-ended C-string labels for init,
 * which lays out the backdrop, the board with its wrapped question and one small button per label
 * in a dzMenu. onEnter pops the board in. A button's activation goes through onButtonActivated,
 * which reports the button's column once and then calls close; close's shrink action ends in
 * removeBoard. After removeBoard the board, text and menu pointers are null, and onEnter and close
 * both check board first, so neither touches the gone board.
 */
#include "game/ui/widgets/dzDialog.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <cstdarg>

namespace {

// Board-space layout: the question's centre, and the row of buttons centred under it.
constexpr float kTextX = 140.0f;
constexpr float kTextY = 76.0f;
// Lines wrap inside the board (280 wide, the text centred on it) with a margin
// at both sides; the text may grow up to the top of the buttons before it is
// scaled down.
constexpr float kTextWidth = 264.0f;
constexpr float kTextHeight = 76.0f;
constexpr float kButtonsCentreX = 140.0f;
constexpr float kButtonsY = 32.0f;
const engine::Color3B kTextColor { 241, 235, 181 };

} // namespace

dzDialog* dzDialog::create(const std::string& question, const char* firstLabel, ...)
{
    // Reads the variadic labels up to the first null pointer, which the caller must pass last; a
    // null firstLabel gives no labels, so init fails.
    std::vector<std::string> labels;
    va_list args;
    va_start(args, firstLabel);
    for (const char* label = firstLabel; label; label = va_arg(args, const char*)) {
        labels.emplace_back(label);
    }
    va_end(args);

    auto* dialog = new dzDialog();
    if (!dialog->init(question, labels)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool dzDialog::init(const std::string& question, const std::vector<std::string>& labels)
{
    // The node's own init: a dialog is placed by its origin, not by an item anchor.
    if (!Node::init()) {
        return false;
    }
    if (labels.empty()) {
        engine::logMessage("dzDialog: '%s' needs at least one button", question.c_str());
        return false;
    }

    backdrop = engine::Sprite::create(kBackdropImage);
    if (!backdrop) {
        engine::logMessage(
            "dzDialog: the backdrop image '%s' is missing; the dialog has no backdrop", kBackdropImage);
        backdrop = engine::Sprite::create();
    }
    dzUseNearestFiltering(backdrop);
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    // The backdrop is scaled by the window's width and height in points and tinted black at
    // opacity 178, darkening the whole screen behind the board.
    backdrop->setScale(window.width, window.height);
    backdrop->setOpacity(kBackdropOpacity);
    backdrop->setColor(engine::Color3B(0, 0, 0));
    backdrop->setGlobalZOrder(kBackdropZ);
    addChild(backdrop);

    dzWidgetFrames frames("dzDialog");
    board = frames.createSprite(kBoardFrame);
    text = dzCreateLabel(kTextFont, question, engine::TextHAlignment::CENTER);
    menu = dzMenu::create();
    if (!board || !text || !menu) {
        return false;
    }
    board->setGlobalZOrder(kBoardZ);
    addChild(board);

    text->setPosition(kTextX, kTextY);
    // A zero height lets the label wrap at kTextWidth and grow downwards as far as its lines need
    // before dzFitLabel limits it.
    text->setDimensions(static_cast<unsigned int>(kTextWidth), 0);
    dzFitLabel(text, kTextWidth, kTextHeight);
    text->setColor(kTextColor);
    text->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    dzUseNearestFiltering(text);
    text->setGlobalZOrder(kTextZ);
    board->addChild(text);

    menu->swallowEvents = true;
    menu->wrapColumns = false;
    // Listeners of nodes at a higher global z hear events first: the dialog's
    // menu answers before any menu of the screen it covers.
    menu->setGlobalZOrder(kBoardZ);
    const auto count = static_cast<float>(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        dzSmallButton* button = dzSmallButton::create(labels[i], kButtonFont);
        if (!button) {
            return false;
        }
        // Centres the row on kButtonsCentreX: with three labels and spacing 70, x is -70, 0 and
        // 70, which puts the buttons at 70, 140 and 210 on the board.
        const float x = -(count - 1.0f) * buttonSpacing * 0.5f + static_cast<float>(i) * buttonSpacing;
        button->setPosition(kButtonsCentreX + x, kButtonsY);
        button->setOnActivate([this](dzMenuItem* item) { onButtonActivated(item); });
        // Tags start at 1 because the back item is looked up by tag 1 below, so the back control
        // acts as the first button.
        button->setTag(static_cast<int>(i) + 1);
        button->sprite->setGlobalZOrder(kButtonSpriteZ);
        button->label->setGlobalZOrder(kButtonLabelZ);
        menu->addItem(button, { { static_cast<int32_t>(i), 0 } });
    }
    menu->setBackItem(static_cast<dzMenuItem*>(menu->getChildByTag(1)));
    board->addChild(menu);
    return true;
}

void dzDialog::onEnter()
{
    dzMenuItem::onEnter();
    // Skips the pop-in once close has disabled the menu or the board has gone, so re-adding a
    // closed dialog animates nothing.
    if (!board || !menu->enabled) {
        return;
    }
    backdrop->setOpacity(0);
    backdrop->stopAllActions();
    backdrop->runAction(engine::FadeTo::create(0.2f, kBackdropOpacity));
    board->setScale(0.0f);
    board->stopAllActions();
    board->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.3f, 1.0f), 0.7f));
}

void dzDialog::onButtonActivated(dzMenuItem* button)
{
    if (_answered || !menu) {
        return;
    }
    _answered = true;
    // The callback may remove the dialog from its parent.
    const dzRetainScope keep(this);
    const dzMenuCell* cell = nullptr;
    // Finds the activated item's cell to learn its column; an item outside this menu leaves cell
    // null and reports nothing, but the dialog still closes.
    for (const auto& candidate : menu->cells) {
        if (candidate->item == button) {
            cell = candidate.get();
            break;
        }
    }
    if (cell && resultCallback) {
        resultCallback(this, cell->column);
    }
    close();
}

void dzDialog::close()
{
    // Disabling the menu both stops further answers and marks the dialog as closing, so a second
    // close returns here.
    if (!board || !menu->enabled) {
        return;
    }
    menu->enabled = false;
    // Starting from full opacity and full scale keeps the pop-out the same even when the pop-in is
    // still running.
    backdrop->setOpacity(kBackdropOpacity);
    backdrop->stopAllActions();
    backdrop->runAction(engine::FadeTo::create(0.2f, 0));
    board->setScale(1.0f);
    board->stopAllActions();
    board->runAction(
        engine::Sequence::create(engine::EaseElasticIn::create(engine::ScaleTo::create(0.3f, 0.0f), 0.7f),
            engine::CallFuncN::create([this](engine::Node*) { removeBoard(); }), nullptr));
}

void dzDialog::removeBoard()
{
    engine::Sprite* gone = board;
    // Clears the pointers before the removal, which takes the text and menu with the board, so
    // later onEnter or close calls see the board gone.
    board = nullptr;
    text = nullptr;
    menu = nullptr;
    gone->removeFromParent();
}
