#pragma once

// What the arena asks of the owner of the worn power-up card: end it now (the
// player's shield breaks, or the player dies). The card manager implements
// it and sets itself on the entity world; the arena holds it without owning
// it and clears nothing: the owner unsets itself before it goes.
class dzActiveCardDelegate {
public:
    virtual void deactivateCard() = 0;

protected:
    ~dzActiveCardDelegate() = default;
};
