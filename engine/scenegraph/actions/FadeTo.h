#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Fades its target's opacity to a value from the one it had at the start.
// No reverse.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    ~FadeTo() override;

    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // Null.
    FadeTo* reverse() const override;

    // The partner a FadeIn or FadeOut fades back towards; retained, the
    // previous one released.
    void setReverseAction(FadeTo* partner);

protected:
    FadeTo() = default;

    // FadeIn and FadeOut: the end opacity is the partner's start opacity when
    // there is a partner, else the default; then the start as FadeTo's.
    void startTowardsPartner(Node* target, uint8_t defaultOpacity);
    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
    // Only FadeIn and FadeOut made by reverse() have one; retained, so a
    // reverse can outlive the action it was made from.
    FadeTo* _reverseAction = nullptr;
};

// Fades to 255, or, when made as a FadeOut's reverse, back to the opacity that
// FadeOut started from. Clones have no partner.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    void startWithTarget(Node* target) override;
    FadeIn* clone() const override;
    // A FadeOut of the same duration whose partner is this action.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// Fades to 0, or, when made as a FadeIn's reverse, back to the opacity that
// FadeIn started from. Clones have no partner.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    void startWithTarget(Node* target) override;
    FadeOut* clone() const override;
    // A FadeIn of the same duration whose partner is this action.
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

} // namespace engine
