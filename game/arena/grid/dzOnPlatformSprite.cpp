/*
 * A scorch-mark decal that removes itself when its platform cell is destroyed. onEnter registers a
 * listener for the destroy event, tied to the sprite at scene-graph priority. onExit and the
 * destructor remove it, so the listener exists only while the sprite is on stage. fadeOut offers a
 * timed removal instead.
 */
#include "game/arena/grid/dzOnPlatformSprite.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/grid/dzGridCell.h"

dzOnPlatformSprite* dzOnPlatformSprite::create(int32_t cellIndex)
{
    auto* sprite = new dzOnPlatformSprite();
    if (!sprite->initWithSpriteFrameName("TVL_platform_scorchmark.png")) {
        delete sprite;
        return nullptr;
    }
    sprite->cellIndex = cellIndex;
    sprite->autorelease();
    return sprite;
}

dzOnPlatformSprite::~dzOnPlatformSprite()
{
    removeListener();
}

void dzOnPlatformSprite::onEnter()
{
    Sprite::onEnter();
    // Guards against registering a second listener if onEnter runs while one is still held.
    if (listener) {
        return;
    }
    listener = engine::EventListenerCustom::create("event_grid_cell_destroyed", [this](engine::EventCustom* event) {
        // The user data is the dzGridCell sent by explode; only a match on this sprite's cellIndex
        // removes it.
        const auto* cell = static_cast<dzGridCell*>(event->getUserData());
        if (cell && cell->index == cellIndex) {
            // Last statement: leaving the parent may free this sprite.
            removeFromParent();
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void dzOnPlatformSprite::onExit()
{
    Sprite::onExit();
    removeListener();
}

void dzOnPlatformSprite::fadeOut(float duration)
{
    // Stopping first means a second fadeOut replaces the running sequence instead of running
    // alongside it.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeTo::create(duration, 0),
        engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
}

void dzOnPlatformSprite::removeListener()
{
    if (listener) {
        getEventDispatcher()->removeEventListener(listener);
        // Cleared so that the destructor does not remove the listener a second time after onExit.
        listener = nullptr;
    }
}
