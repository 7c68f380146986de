#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"
#include "game/arena/dzArenaServices.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <string>
#include <vector>

namespace tvtest {

// The trap test with an animation recorder: every animation is recorded by
// name and runs as a one-second wait under its tag.
class AnimatedTrapTest : public TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        dzArenaServices::get().playAnimation
            = [this](engine::Sprite* sprite, const std::string& name, bool, int tag, bool, float) {
                  animations.push_back(name);
                  engine::Action* wait = engine::DelayTime::create(1.0f);
                  wait->setTag(tag);
                  sprite->runAction(wait);
                  return true;
              };
    }

    int countAnimations(const std::string& name) const
    {
        int count = 0;
        for (const std::string& played : animations) {
            count += played == name ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> animations;
};

} // namespace tvtest
