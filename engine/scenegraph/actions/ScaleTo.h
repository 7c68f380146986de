#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"

namespace engine {

// Scales its target to the end scales (X, Y, Z) from those it had at the
// start. No reverse.
class ScaleTo : public ActionInterval {
public:
    // X, Y and Z to scale.
    static ScaleTo* create(float duration, float scale);
    // Z to 1.
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    bool initWithDuration(float duration, float scaleX, float scaleY, float scaleZ);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // Null.
    ScaleTo* reverse() const override;

protected:
    ScaleTo() = default;

    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _startScaleZ = 1.0f;
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    float _endScaleZ = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
    float _deltaZ = 0.0f;
};

} // namespace engine
