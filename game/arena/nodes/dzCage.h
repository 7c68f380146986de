#pragma once

#include "engine/foundation/math/Size.h"
#include "game/arena/entities/dzSpriteEntity.h"

class gbxWorld;

// A cage ("TVL_cage.png", tag 423) with its own 62 x 62 falling body that keeps
// another entity's body inside its bounds: 6 points in from the sides, 7 below
// the top, and not below its floor. It moves only the caged body; the caged
// sprite follows at its own update. The caged entity is not retained: the
// cage must be removed (dzEntityWorld::removeCages) before the entity goes.
// The creator places the cage, gives it the entity world, adds it to the
// entity layer and to the entity world's extra entities. Main thread only.
class dzCage : public dzSpriteEntity {
public:
    static constexpr int32_t kTag = 423;

    // Autoreleased, or null when init fails (the frame is missing, logged).
    static dzCage* create(gbxWorld* world, dzSpriteEntity* caged);
    ~dzCage() override;

    using dzSpriteEntity::init;
    bool init(gbxWorld* physicsWorld, dzSpriteEntity* cagedEntity);
    // Keeps the caged body inside, then updates the cage itself.
    void update(float dt) override;
    // Stores the flag; a cage removed while it has a parent leaves a puff of
    // smoke in its place that removes itself when its animation ends.
    void setRemoved(bool isRemoved) override;

    engine::Size margin;
    dzSpriteEntity* caged = nullptr;

protected:
    dzCage() = default;

private:
    void keepInside();
    void puffSmoke();
};
