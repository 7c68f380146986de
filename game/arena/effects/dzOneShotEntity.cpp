/*
 * Builds a body-less entity, starts its animation and optional scaling under one shared tag, and
 * marks it removed once no tagged action is left.
 */
#include "game/arena/effects/dzOneShotEntity.h"

#include "engine/scenegraph/actions/ScaleTo.h"
#include "game/arena/dzArenaServices.h"

dzOneShotEntity* dzOneShotEntity::create(const std::string& frameName, const std::string& animation,
    const engine::Vec2& position, float scaleTime, float scale)
{
    auto* entity = new dzOneShotEntity();
    // The result is ignored: a missing frame still yields an entity.
    entity->initWithFrameName(frameName, nullptr);
    entity->autorelease();
    entity->setPosition(position);
    // When nothing plays and there is no scaling, the first update finds no tagged action and
    // removes the entity.
    dzArenaServices::get().playAnimation(entity, animation, false, kActionTag, false, 0.0f);
    if (scaleTime > 0.0f) {
        engine::Action* grow = engine::ScaleTo::create(scaleTime, scale);
        grow->setTag(kActionTag);
        entity->runAction(grow);
    }
    return entity;
}

void dzOneShotEntity::update(float dt)
{
    dzSpriteEntity::update(dt);
    // Checking removed makes setRemoved run only once. While either tagged action still runs, the
    // lookup finds it.
    if (!removed && !getActionByTag(kActionTag)) {
        setRemoved(true);
    }
}
