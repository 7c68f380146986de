#pragma once

#include "engine/scenegraph/Node.h"

#include <functional>
#include <string>

class dzCmdLabel;
class dzImageButton;
class dzDirectorSprite;
class dzMenuItem;
class dzSpeechBubble;

// The talking director of a round's conversation: a speech bubble with the
// conversation's text typed out page by page, the director beside it (its
// poses set by the text's "pose" commands, talking while letters appear) and
// a continue button that completes a page or turns to the next. After the
// last page onFinished gets the node, once. The creator positions the node.
//
// A game pause ("event_game_did_pause") blocks the continue button until 0.1 s
// after the game resumes ("event_game_did_unpause"), so the confirm release
// that resumes the round does not advance the talk. Main thread only.
class dzDirectorNode : public engine::Node {
public:
    static constexpr float kUnblockSeconds = 0.1f;

    // Autoreleased; null when the director's sheet or the font cannot be had.
    // A key missing from the language table shows the key itself.
    static dzDirectorNode* create(const std::string& textKey);

    // The position nearest to `wanted` at which `box` (in the node's own
    // space) lies inside `area` (in the parent's space): `wanted` itself when
    // the box fits there, else moved the least along each axis. A box wider or
    // taller than the area keeps to the area's left or top edge. Pure.
    static engine::Vec2 keepInside(const engine::Rect& box, const engine::Vec2& wanted, const engine::Rect& area);

    // The box of the speech bubble at its tallest page together with the
    // continue button, in the node's own space.
    engine::Rect getConversationBox() const;
    // Places the node at `wanted`, or as near to it as keeps the conversation
    // box inside `area` (both in the parent's space). An empty area places
    // the node at `wanted`.
    void placeInside(const engine::Vec2& wanted, const engine::Rect& area);

    void onExit() override;
    // Ends the conversation at once: onFinished runs, once.
    void finish();
    // The continue button's action; ignored while inputBlocked.
    void onContinue(dzMenuItem* item);

    dzCmdLabel* cmdLabel = nullptr;
    dzDirectorSprite* directorSprite = nullptr;
    dzSpeechBubble* bubble = nullptr;
    // Holds bubble, label and the continue button's menu, scaled 2.
    engine::Node* container = nullptr;
    dzImageButton* continueButton = nullptr;
    // The bubble's stretch on the tallest page.
    int32_t tallestBubble = 0;
    bool inputBlocked = false;
    bool finished = false;
    std::string textKey;
    std::function<void(dzDirectorNode*)> onFinished;

private:
    dzDirectorNode() = default;

    using engine::Node::init;
    bool init(const std::string& key);
    void onLabelEvent(int32_t event, int32_t commandKind);
    void onPoseCommand(const std::string& argument);
    void onGamePaused();
    void scheduleInputUnblock();
};
