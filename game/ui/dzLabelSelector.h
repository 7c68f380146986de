#pragma once

#include "game/ui/dzMenuItem.h"

#include <functional>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class Label;
} // namespace engine

class dzArrowButton;

// One text between a left and a right arrow, stepping through a list its
// owner keeps. The selector holds no options and no index: its arrows call
// the owner's previous and next callbacks, which move the owner's index,
// copy the current text into `outgoing`, write the new text into `current`
// and disable the arrow at an end of the list. The selector then re-enables
// the opposite arrow and slides the old text out and the new one in (nothing
// slides when the texts match).
//
// Left (5) and right (4) controls press an arrow while held and step on
// release, always or, with onlyWhenSelected, only while the selector is
// selected. The mouse reaches it through a dzMenu's hit tests or through its
// own listener (enableMouse). Labels and arrows are children. Main thread only.
class dzLabelSelector : public dzMenuItem {
public:
    using Callback = std::function<void(dzLabelSelector*)>;

    static constexpr float kDefaultWidth = 84.0f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.1f;

    // Autoreleased; null when init fails.
    static dzLabelSelector* create(
        const std::string& text, const std::string& fontFile, bool onlyWhenSelected);
    ~dzLabelSelector() override;

    using dzMenuItem::init;
    virtual bool init(const std::string& text, const std::string& fontFile, bool onlyWhenSelected);

    // Places the label at the centre and the arrows w / 2 to either side; the
    // content size is (w + an arrow's width, the label's height).
    void setSelectorWidth(const float& width);
    void setOnPrevious(Callback callback);
    void setOnNext(Callback callback);
    // Registers a mouse listener of its own (for a selector outside a dzMenu).
    void enableMouse();

    // The item's select, then both arrows selected silently.
    void select() override;
    // Over the selector: the arrow under the cursor is selected (and pressed
    // while the button is held); true. Elsewhere a pressed arrow lets go; false.
    bool hitTestHover(engine::EventMouse* event) override;
    // Presses the arrow under the cursor, steps on its release; always false,
    // so the selector itself is never pressed by the mouse.
    bool hitTestPress(engine::EventMouse* event) override;

    void onEnter() override;
    void onExit() override;

    // The owner's callbacks, then the re-enabling and the slide.
    void stepPrevious();
    void stepNext();

    engine::Label* current = nullptr;
    engine::Label* outgoing = nullptr;
    dzArrowButton* leftArrow = nullptr;
    dzArrowButton* rightArrow = nullptr;
    bool onlyWhenSelected = false;
    bool mouseHeld = false;

protected:
    dzLabelSelector() = default;

    void onControl(engine::EventCustom* event);
    // The owner's callback of the direction, the opposite arrow enabled again, the slide.
    void step(bool next);
    // Slides the outgoing text towards the side it leaves for and the new one in from the other.
    void animateChange(bool next);

private:
    engine::EventListenerCustom* _controlListener = nullptr;
    engine::EventListenerMouse* _mouseListener = nullptr;
    Callback _onNext;
    Callback _onPrevious;
};
