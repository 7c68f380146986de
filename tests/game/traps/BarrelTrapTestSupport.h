#pragma once

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "game/arena/pickups/dzBarrel.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace tvtest {

// The trap test with barrels on the field and the custom events the traps
// send recorded (name and user data, in order).
class BarrelTrapTest : public TrapTest {
protected:
    void TearDown() override
    {
        for (engine::EventListenerCustom* listener : listeners) {
            layer->getEventDispatcher()->removeEventListener(listener);
        }
        listeners.clear();
        TrapTest::TearDown();
    }

    // A live barrel at the position, reporting to the recording delegate.
    dzBarrel* addBarrel(float x, float y)
    {
        dzBarrel* barrel = dzBarrel::create(&world, engine::Vec2(x, y));
        barrel->delegate = &delegate;
        entityWorld->pickupsController.addNow(barrel, 2);
        return barrel;
    }

    void record(const std::string& name)
    {
        auto* listener = engine::EventListenerCustom::create(name,
            [this, name](engine::EventCustom* event) { events.emplace_back(name, event->getUserData()); });
        layer->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        listeners.push_back(listener);
    }

    int countEvents(const std::string& name) const
    {
        int count = 0;
        for (const auto& [sent, data] : events) {
            count += sent == name ? 1 : 0;
        }
        return count;
    }

    std::vector<std::pair<std::string, void*>> events;
    std::vector<engine::EventListenerCustom*> listeners;
};

} // namespace tvtest
