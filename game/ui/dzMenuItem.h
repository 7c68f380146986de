#pragma once

#include "engine/scenegraph/Node.h"

// Base of the game's menu items. The selection and press behaviour comes with
// the menu framework; until then an item is a plain node, and widgets that only
// borrow the base (the HUD counter) run the plain node init.
class dzMenuItem : public engine::Node {
public:
    ~dzMenuItem() override = default;

protected:
    dzMenuItem() = default;
};
