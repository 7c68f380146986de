#pragma once

#include "engine/foundation/Vector.h"
#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// One split-flap tile: a scorecard background (small 14 x 20 or big 20 x 28
// texture pixels, centred on the card's origin) with a face that a flap, a
// copy of the background playing the flip frames, turns over. The card itself
// has no content size. Kinds: an icon (dzFlipCardIcon), a short text
// (dzFlipCardText) or one decimal digit that counts up (dzFlipCardNumber).
//
// The flap is the only child tagged kFlapTag and exists only while a flip runs
// (on an icon card also while it waits for its delay). The actions one flip
// runs are built once, at initialisation, and reused by every flip, so a flip
// in progress builds no strings and allocates nothing per step. A flip
// animation missing from the registry (its frames not loaded) is logged and
// replaced by a pause of the same length, so the face still changes in time.
//
// Main thread only.
class dzFlipCard : public engine::Node {
public:
    static constexpr int kFlapTag = 1;
    static constexpr float kFrameSeconds = 0.021f;
    // One flip: five card frames and one more.
    static constexpr float kStepSeconds = 6 * kFrameSeconds;
    // The label's fade out and in around the middle of a flip.
    static constexpr float kLabelFadeSeconds = 0.0125f;
    static constexpr const char* kFaceFont = "fonts/TVL_dorv.fnt";

    ~dzFlipCard() override;

    using engine::Node::init;
    // The node's init; the background of the big or small card as child 0.
    bool init(bool big);

    // Clears the face, prepares the flip and runs animateFlip at once for a
    // delay of 0 or less, else once after the delay (seconds).
    virtual void flip(const float& delay);
    // Runs the flip's sequence on the flap.
    virtual void animateFlip();
    // Removes a pending or running flap; a delayed animateFlip stays scheduled.
    void clearFace();

    // The flap, or null when no flip is under way.
    engine::Sprite* getFlap() const;

    engine::Vector<engine::FiniteTimeAction*> flipActions;
    int32_t big = 0;
    engine::Sprite* background = nullptr;
    // The gap a strip leaves after this card, in points.
    float spacing = 0.0f;

protected:
    dzFlipCard() = default;

    // "TVL_menu_scorecard_big_01.png" or "TVL_menu_scorecard_small_01.png".
    const char* backgroundFrameName() const;
    // "scorecard_big_flip_" or "scorecard_small_flip_" followed by the phase
    // ("0", "1", "2" or "full").
    std::string animationName(const char* phase) const;
    // The named flip animation as an action, or a pause as long as its frames.
    engine::FiniteTimeAction* flipPhase(const char* phase) const;
    // The phase with the label fading to `opacity` alongside it.
    engine::FiniteTimeAction* flipPhaseFading(const char* phase, engine::Label* label, uint8_t opacity) const;
    // The last action of a flip: the flap leaves the card.
    static engine::FiniteTimeAction* removeFlapAction();
    // A new flap showing the background's frame, tagged and added at z.
    engine::Sprite* addFlap(int zOrder);
    // A face label in the shared style (empty, black, white shadow below, y 1).
    static engine::Label* createFaceLabel();
    // Plays the flip actions on the flap from the first.
    void runFlipActions();
    // animateFlip now (delay <= 0) or after the delay.
    void startFlip(float delay);

private:
    void animateAfterDelay(float dt);
};

// A card showing a sprite frame; the flap covers the icon from the call of
// flip until the flip's end.
class dzFlipCardIcon : public dzFlipCard {
public:
    // Autoreleased; null when init fails.
    static dzFlipCardIcon* create(const std::string& iconFrameName, bool big);

    using dzFlipCard::init;
    bool init(const std::string& iconFrameName, bool big);

    void flip(const float& delay) override;
    void animateFlip() override;

    engine::Sprite* icon = nullptr;

protected:
    dzFlipCardIcon() = default;
};

// A small card showing a short text (the colon of a time) from the middle of
// its first flip on.
class dzFlipCardText : public dzFlipCard {
public:
    // Autoreleased; null when init fails.
    static dzFlipCardText* create(const std::string& text);

    using dzFlipCard::init;
    bool init(const std::string& text);

    void flip(const float& delay) override;
    void animateFlip() override;

    std::string text;
    engine::Label* label = nullptr;

protected:
    dzFlipCardText() = default;
};

// A card showing one digit (0 to 9) or nothing (-1, a blank card). Each flip
// counts up from 0 to the digit, one flip step (kStepSeconds) per number, so
// digit d settles (d + 1) x kStepSeconds after the flip starts; a blank card
// flips once while its label fades out. Made by the score strip.
class dzFlipCardNumber : public dzFlipCard {
public:
    static constexpr int16_t kBlank = -1;

    using dzFlipCard::init;
    // Values outside -1 to 9 are taken as 9 (above) or blank (below).
    bool init(bool big, int16_t value);

    void flip(const float& delay) override;
    void animateFlip() override;

    // Takes effect at the next flip.
    void setValue(int16_t newValue);
    int16_t getValue() const { return value; }
    // The number the label shows (-1 before the first step of a count).
    int16_t getShownNumber() const { return shown; }

    int16_t value = kBlank;
    engine::Label* label = nullptr;

protected:
    friend class dzFlipCardStripScore;
    dzFlipCardNumber() = default;

    // The next number, fading in.
    void advanceLabel();

private:
    int16_t shown = -1;
    // The blank card's whole flip with the label fading out, then the flap's
    // removal (which also closes a count); built once.
    engine::Vector<engine::FiniteTimeAction*> _blankActions;
    engine::FiniteTimeAction* _removeFlap = nullptr;
};
