#pragma once

#include "engine/scenegraph/Node.h"

class dzAudience;

// The arena's scenery behind the platforms; the plain background holds only
// the crowd. Centred in the window at scale 2.
class dzBackground : public engine::Node {
public:
    static dzBackground* create();

    bool init() override;
    void update(float dt) override;

    virtual void setAudienceFill(float fill);

    dzAudience* audience = nullptr;
};
