#pragma once

#include "engine/foundation/Types.h"
#include "engine/scenegraph/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Tints its target to a colour from the one it had at the start, each channel
// on its own. No reverse.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    // Null.
    TintTo* reverse() const override;

protected:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

} // namespace engine
