#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/Action.h"

namespace engine {

// Keeps its target at another node's position plus an offset, every step,
// until the followed node stops running (it left the scene). The manager steps
// before it asks isDone, so the target makes one last move to the followed
// node's final position. Both positions are read and written in their own
// parents' spaces: give the two nodes the same parent. The followed node is
// retained from creation until the action is destroyed.
class StickTo : public Action {
public:
    // Autoreleased; null for a null followed node (logged).
    static StickTo* create(Node* followed, const Vec2& offset);
    ~StickTo() override;

    // The same followed node (retained again) and offset.
    StickTo* clone() const override;
    // Sticking has no opposite: a clone.
    StickTo* reverse() const override;
    bool isDone() const override;
    void stop() override;
    void step(float dt) override;

    Node* getFollowed() const { return _followed; }
    const Vec2& getOffset() const { return _offset; }

protected:
    StickTo(Node* followed, const Vec2& offset);

private:
    Node* _followed;
    Vec2 _offset;
};

} // namespace engine
