#pragma once

#include "engine/scenegraph/Sprite.h"
#include "game/arena/gore/dzLimb.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "tests/game/arena/grid/GridTestSupport.h"

#include <vector>

namespace tvtest {

// The platform-grid fixture with the grid as the physics world's grid, the
// game's gravity, and a random source that counts up from 0 (so parities
// alternate, even first).
class GoreTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        world.grid = grid.get();
        world.gravity = 45.0f;
        dzArenaServices::get().random = [this] { return nextRandom++; };
    }

    void TearDown() override
    {
        world.grid = nullptr;
        GridTest::TearDown();
    }

    // One fixed step of the round: physics, then the entity world.
    void fixedStep()
    {
        world.step(kArenaStep);
        step();
    }

    void fixedSteps(int count)
    {
        for (int i = 0; i < count; ++i) {
            fixedStep();
        }
    }

    // A gib of willy of the cause whose body starts at position, stepped by
    // the entity world.
    dzLimb* addGib(int32_t cause, int32_t limbIndex, engine::Vec2 position)
    {
        dzLimb* gib = dzLimb::create(cause, 1, &world, limbIndex, position - dzLimb::bodyOffsetOf(limbIndex));
        EXPECT_NE(gib, nullptr);
        if (gib) {
            entityWorld->addEntity(gib, 0);
        }
        return gib;
    }

    // Children of the layer that are puddles of the cell (tagged with it).
    int puddlesOn(int32_t index) const
    {
        int count = 0;
        for (engine::Node* child : layer->getChildren()) {
            const bool other = dynamic_cast<dzLimb*>(child) || dynamic_cast<dzGridCell*>(child);
            count += !other && child->getTag() == index ? 1 : 0;
        }
        return count;
    }

    // Point just above the top face of a cell, where a gib comes to rest.
    engine::Vec2 above(int32_t index) const { return grid->getCellCenter(index) + engine::Vec2(0.0f, 20.0f); }

    int nextRandom = 0;
};

} // namespace tvtest
