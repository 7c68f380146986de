#pragma once

#include "engine/foundation/math/Vec3.h"
#include "engine/scenegraph/actions/ActionInterval.h"

namespace engine {

// Turns its target by an angle in degrees (positive: clockwise). When the
// start and delta angles of both skew rotations are equal it uses
// setRotation, otherwise it turns the two skews separately. The 3-D form
// turns the rotation about X, Y and Z.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);

    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, const Vec3& deltaAngle3D);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    // A turn by the negated angles.
    RotateBy* reverse() const override;

protected:
    RotateBy() = default;

    float _angleX = 0.0f;
    float _startAngleX = 0.0f;
    float _angleY = 0.0f;
    float _startAngleY = 0.0f;
    bool _is3D = false;
    Vec3 _angle3D;
    Vec3 _startAngle3D;
};

// Turns its target to an angle the short way round: the start is wrapped into
// (-360, 360) and a difference beyond 180 degrees goes the other way. No
// reverse.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float destinationAngle);

    bool initWithDuration(float duration, float destinationAngleX, float destinationAngleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // Null.
    RotateTo* reverse() const override;

protected:
    RotateTo() = default;

    float _destinationAngleX = 0.0f;
    float _startAngleX = 0.0f;
    float _differenceX = 0.0f;
    float _destinationAngleY = 0.0f;
    float _startAngleY = 0.0f;
    float _differenceY = 0.0f;
};

} // namespace engine
