/*
 * Builds and drives the tile node of one platform cell. create and init load the lit piece and two
 * hidden burned edges, all with nearest filtering. The grid calls onValueChanged whenever the
 * cell's value changes, and it routes to showExploded, explode or turnOn. explode announces the
 * destruction on the dispatcher, then reads the row through the borrowed grid pointer and the
 * tile's index (neighbourValue, neighbourTile) to set the burned edges on this tile and its
 * neighbours, and plays the explosion.
 */
#include "game/arena/grid/dzGridCell.h"

#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Action.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/grid/dzGrid.h"

namespace {

// turnOn and explode stop any running action and return the tile to this scale.
constexpr float kTileScale = 2.0f;
// Frame of the explosion animation that showExploded displays as the resting look.
constexpr long kExplodedFrame = 8;
const char* const kExplodeAnimation = "TVL_platform_explode";

// A nearest-filtered sprite of the frame; a missing frame (logged by the
// sprite) gives an empty sprite so the tile still works.
engine::Sprite* frameSprite(const char* frameName)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) {
        sprite = engine::Sprite::create();
    }
    // An empty fallback sprite may have no texture, hence the check before setting nearest
    // filtering.
    if (sprite && sprite->getTexture()) {
        sprite->getTexture()->setAliasTexParameters();
    }
    return sprite;
}

void playOnce(engine::Sprite* sprite, const std::string& animation)
{
    // Shared by the flash and explosion animations of a tile.
    dzArenaServices::get().playAnimation(sprite, animation, false, engine::Action::INVALID_TAG, false, 0.0f);
}

} // namespace

dzGridCell* dzGridCell::create(kDzTileType type)
{
    auto* cell = new dzGridCell();
    // Deleted rather than released: the object is not yet autoreleased when init fails.
    if (!cell->init(type)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool dzGridCell::init(kDzTileType type)
{
    if (!Node::init()) {
        return false;
    }
    tileType = type;
    tile = frameSprite(litFrame(type));
    burnedLeft = frameSprite("TVL_burned_platform_left.png");
    burnedRight = frameSprite("TVL_burned_platform_right.png");
    // The check comes before any addChild, so a failed tile holds no children.
    if (!tile || !burnedLeft || !burnedRight) {
        return false;
    }
    // Only explode shows the edges; turnOn hides them again.
    burnedLeft->setVisible(false);
    burnedRight->setVisible(false);
    addChild(tile);
    addChild(burnedLeft);
    addChild(burnedRight);
    return true;
}

const char* dzGridCell::litFrame(int32_t type)
{
    // Any type not listed, kDzTileLeftEnd included, gets the left-end piece.
    switch (type) {
    case kDzTileMiddleA:
        return "TVL_platform_middle_0_on.png";
    case kDzTileMiddleB:
        return "TVL_platform_middle_1_on.png";
    case kDzTileRightEnd:
        return "TVL_platform_right_on.png";
    default:
        return "TVL_platform_left_on.png";
    }
}

const char* dzGridCell::flashAnimation(int32_t type)
{
    switch (type) {
    case kDzTileMiddleA:
        return "TVL_platform_flash_mid_0";
    case kDzTileMiddleB:
        return "TVL_platform_flash_mid_1";
    case kDzTileRightEnd:
        return "TVL_platform_flash_right";
    default:
        return "TVL_platform_flash_left";
    }
}

void dzGridCell::onValueChanged(int32_t value)
{
    // Value 0 jumps to the final explosion frame without sending the event; 1 plays the full
    // explosion with the event.
    switch (value) {
    case 0:
        showExploded();
        break;
    case 1:
        explode();
        break;
    case 3:
    case 4:
        turnOn(false);
        break;
    default:
        break;
    }
}

void dzGridCell::turnOn(bool flash)
{
    // The full reset undoes a running bump, flash or explosion, so a relit tile never keeps a
    // darkened colour or a mid-action scale.
    tile->setColor(engine::Color3B(255, 255, 255));
    tile->stopAllActions();
    setScale(kTileScale);
    burnedLeft->setVisible(false);
    burnedRight->setVisible(false);
    if (flash) {
        playOnce(tile, flashAnimation(tileType));
    } else {
        tile->setSpriteFrame(litFrame(tileType));
    }
}

void dzGridCell::explode()
{
    // Retained across the dispatch: a listener may drop the last other
    // reference (a rebuild from inside the event).
    retain();
    // Listeners get this tile as user data and match it by index. This is how scorch marks on the
    // cell remove themselves.
    getEventDispatcher()->dispatchCustomEvent("event_grid_cell_destroyed", this);
    // The threshold test means a neighbour counts as a platform only from kGbxCellSolid upward. A
    // left-end piece never shows a left edge, and a right-end piece never shows a right edge.
    if (tileType != kDzTileLeftEnd && neighbourValue(-1) >= kGbxCellSolid) {
        burnedLeft->setVisible(true);
    }
    if (tileType != kDzTileRightEnd && neighbourValue(1) >= kGbxCellSolid) {
        burnedRight->setVisible(true);
    }
    // A neighbour that exploded earlier showed an edge toward this platform; now that this one is
    // gone too, that edge is hidden.
    if (dzGridCell* left = neighbourTile(-1)) {
        left->burnedRight->setVisible(false);
    }
    if (dzGridCell* right = neighbourTile(1)) {
        right->burnedLeft->setVisible(false);
    }
    tile->stopAllActions();
    setScale(kTileScale);
    playOnce(tile, kExplodeAnimation);
    // Balances the retain taken before the dispatch. This may free the tile, so nothing follows
    // it.
    release();
}

void dzGridCell::showExploded()
{
    tile->stopAllActions();
    tile->setDisplayFrameWithAnimationName(kExplodeAnimation, kExplodedFrame);
}

int32_t dzGridCell::neighbourValue(int32_t delta) const
{
    // Without a grid, before placement (index -1) or with no columns, the neighbour counts as
    // empty.
    if (!grid || index < 0 || grid->cols <= 0) {
        return 0;
    }
    // Example: with cols 10, index 19 is column 9 of row 1. A delta of +1 gives column 10, which
    // is outside, so the result is 0 instead of wrapping to the first cell of row 2.
    const int32_t col = index % grid->cols + delta;
    if (col < 0 || col >= grid->cols) {
        return 0;
    }
    return grid->getCellValue(col, index / grid->cols);
}

dzGridCell* dzGridCell::neighbourTile(int32_t delta) const
{
    if (!grid || index < 0 || grid->cols <= 0) {
        return nullptr;
    }
    const int32_t col = index % grid->cols + delta;
    if (col < 0 || col >= grid->cols) {
        return nullptr;
    }
    // The column check above keeps index + delta in the same row. getTile returns null for indices
    // outside the grid.
    return grid->getTile(index + delta);
}
