/*
 * Builds the shared pieces of the boards shown over a round and runs their one animation. The
 * board is added high at kStartY, and dropIn moves it down to its resting point in three eased
 * steps while its menu ignores input. Each builder adds to the node it is given and returns the
 * new node so the caller can keep placing it. Failures are logged or returned as null rather than
 * stopping the screen.
 */
#include "game/frontend/dzBoardParts.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/round/dzGameScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzWidgetLook.h"

namespace {

constexpr float kEaseRate = 0.5f;
constexpr uint8_t kBackdropOpacity = 178;
const engine::Color3B kCaptionColor { 241, 235, 181 };

} // namespace

engine::Sprite* dzBoardParts::addBackdrop(engine::Node* screen)
{
    engine::Sprite* backdrop = engine::Sprite::create(kBackdropImage);
    if (!backdrop) {
        engine::logMessage("board: cannot load '%s'; the round shows undimmed", kBackdropImage);
        return nullptr;
    }
    dzUseNearestFiltering(backdrop);
    backdrop->setScale(600.0f, 360.0f);
    // Tinting the white pixel black leaves the opacity alone to decide how much of the round shows
    // through the veil.
    backdrop->setColor(engine::Color3B(0, 0, 0));
    backdrop->setOpacity(kBackdropOpacity);
    screen->addChild(backdrop);
    return backdrop;
}

engine::Sprite* dzBoardParts::addBoard(engine::Node* screen, const std::string& frameName)
{
    dzWidgetFrames frames("board");
    engine::Sprite* board = frames.createSprite(frameName);
    if (board) {
        board->setPosition(0.0f, kStartY);
        screen->addChild(board);
    }
    return board;
}

void dzBoardParts::dropIn(engine::Node* board, dzMenu* menu, const engine::Vec2& rest, float delay)
{
    // The menu is a child of the screen, which outlives the board's actions.
    auto enable = [menu](bool enabled) {
        // Each call builds a fresh action, so the disable and enable steps are separate actions.
        // The null check covers a dzMenu pointer passed as null.
        return engine::CallFuncN::create([menu, enabled](engine::Node*) {
            if (menu) {
                menu->enabled = enabled;
            }
        });
    };
    // Input that arrives before the first step of the actions counts as during the drop-in too.
    if (menu) {
        menu->enabled = false;
    }
    // The peak of the bounce sits kBounce above rest; for rest (0, 20) it is (0, 34).
    const engine::Vec2 bounce(rest.x, rest.y + kBounce);
    // The order is: disable, fall 0.3 s easing out, rise 0.1 s easing in, settle 0.1 s easing out,
    // wait `delay`, enable. With delay 0.5 the menu takes input 1.0 s after the call, which is
    // kDropSeconds plus the delay.
    board->runAction(engine::Sequence::create(enable(false),
        engine::Sequence::create(
            engine::EaseOut::create(engine::MoveTo::create(kFallSeconds, rest), kEaseRate),
            engine::EaseIn::create(engine::MoveTo::create(kBounceSeconds, bounce), kEaseRate),
            engine::EaseOut::create(engine::MoveTo::create(kBounceSeconds, rest), kEaseRate), nullptr),
        engine::DelayTime::create(delay), enable(true), nullptr));
}

engine::Label* dzBoardParts::createCaption(const std::string& fontFile, const std::string& text)
{
    engine::Label* label = dzCreateLabel(fontFile, text, engine::TextHAlignment::LEFT);
    if (label) {
        dzUseNearestFiltering(label);
        label->setColor(kCaptionColor);
        label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    }
    return label;
}

void dzBoardParts::retryRound(const char* board)
{
    engine::Scene* round = dzGameScene::createScene(true);
    if (!round) {
        engine::logMessage("%s: the round cannot be started again; the board stays", board);
        return;
    }
    engine::Director::getInstance()->replaceScene(round);
}
