#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"

namespace engine {

// Hides and shows its target `times` times over the duration: each blink is
// hidden for its first half and visible for its second. stop() gives the
// target back the visibility it had at the start.
class Blink : public ActionInterval {
public:
    // times must not be negative.
    static Blink* create(float duration, int times);

    bool initWithDuration(float duration, int times);

    void startWithTarget(Node* target) override;
    // Sets nothing once the action is done.
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    // A blink of the same duration and count.
    Blink* reverse() const override;

protected:
    Blink() = default;

    int _times = 0;
    bool _originalState = true;
};

} // namespace engine
