#include "game/arena/gore/dzLimb.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/app/data/dzTrapType.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/effects/dzArenaParticles.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/grid/dzGrid.h"
#include "game/arena/grid/dzGridCell.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {

constexpr float kLifeSeconds = 45.0f;
constexpr float kFadeSeconds = 3.0f;
constexpr int32_t kGoreZ = 10;
constexpr float kGoreScale = 2.0f;
constexpr float kTrailHeight = 25.0f;
constexpr float kTrailMinSpeed = 40.0f;
constexpr float kSplashHeight = 48.0f;
constexpr float kBounce = -0.5f;
constexpr float kSpinDivisor = 100.0f;
constexpr float kSprayBaseSeconds = 1.5f;
const engine::Color3B kPuddleColour(200, 0, 0);

// The trail's and the splash's sprite frame.
const std::string& whitePixel()
{
    static const std::string frame = "TVL_whitePixel.png";
    return frame;
}

// The two puddle variants' first frames and animations.
const std::string& puddleFrame(int variant)
{
    static const std::string frames[2] = { "TVL_bloodpuddle_one_01.png", "TVL_bloodpuddle_two_01.png" };
    return frames[variant];
}

const std::string& puddleAnimation(int variant)
{
    static const std::string animations[2] = { "TVL_bloodpuddle_one", "TVL_bloodpuddle_two" };
    return animations[variant];
}

const char* const kPartNames[dzLimb::kPartCount]
    = { "head", "belly", "arm_left", "arm_right", "leg_left", "leg_right" };
const Vec2 kBodyOffsets[dzLimb::kPartCount]
    = { Vec2(1, 4), Vec2(2, -11), Vec2(-12, -15), Vec2(6, -8), Vec2(-4, -28), Vec2(8, -28) };

int32_t clampedPart(int32_t limbIndex)
{
    return std::clamp(limbIndex, 0, dzLimb::kPartCount - 1);
}

// A nearest-filtered gore sprite at scale 2, or null (logged by the sprite)
// when the frame is missing.
engine::Sprite* goreSprite(const std::string& frameName)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) {
        return nullptr;
    }
    if (sprite->getTexture()) {
        sprite->getTexture()->setAliasTexParameters();
    }
    sprite->setScale(kGoreScale);
    return sprite;
}

// 45 s, a 3 s fade to nothing, then the last step.
engine::Sequence* lifetime(engine::FiniteTimeAction* last)
{
    return engine::Sequence::create(
        engine::DelayTime::create(kLifeSeconds), engine::FadeTo::create(kFadeSeconds, 0), last, nullptr);
}

int randomValue()
{
    return dzArenaServices::get().random();
}

} // namespace

dzLimb* dzLimb::create(
    int32_t cause, int32_t character, gbxWorld* world, int32_t limbIndex, const Vec2& position)
{
    auto* limb = new dzLimb();
    if (!limb->init(cause, character, world, limbIndex, position)) {
        delete limb;
        return nullptr;
    }
    limb->autorelease();
    return limb;
}

dzLimb::~dzLimb()
{
    detachFromArena();
}

void dzLimb::detachFromArena()
{
    if (trailListener) {
        getEventDispatcher()->removeEventListener(trailListener);
        trailListener = nullptr;
    }
    forgetDecals();
    dropTrail();
    dropSpray(false);
    dropSparePuddle();
}

std::string dzLimb::frameName(int32_t cause, int32_t character, int32_t limbIndex)
{
    const std::string part = kPartNames[clampedPart(limbIndex)];
    const std::string name = character == 0 ? "najib" : "willy";
    switch (cause) {
    case kDzTrapTypeSweeper:
    case kDzTrapTypeSweeperReverse:
        return "TVL_willy_gib_ash_" + part + ".png";
    case kDzTrapTypeLightning:
        return "TVL_willy_gib_skeleton_" + part + ".png";
    case kDzTrapTypeNailgun:
        return "TVL_" + name + "_gib_ice_" + part + ".png";
    default:
        return "TVL_" + name + "_gib_blood_" + part + ".png";
    }
}

bool dzLimb::causeBleeds(int32_t cause)
{
    return cause != kDzTrapTypeSweeper && cause != kDzTrapTypeSweeperReverse && cause != kDzTrapTypeLightning
        && cause != kDzTrapTypeNailgun;
}

Vec2 dzLimb::bodyOffsetOf(int32_t limbIndex)
{
    return kBodyOffsets[clampedPart(limbIndex)];
}

bool dzLimb::init(
    int32_t deathCause, int32_t character, gbxWorld* physicsWorld, int32_t index, const Vec2& position)
{
    if (!physicsWorld) {
        engine::logMessage("dzLimb::init: no physics world for gib %d", index);
        return false;
    }
    const std::string name = frameName(deathCause, character, index);
    engine::SpriteFrame* frame = findFrame(name);
    if (!frame || !initWithSpriteFrame(frame, nullptr)) {
        return false;
    }
    setWorld(physicsWorld);
    cause = deathCause;
    limbIndex = clampedPart(index);
    bleeds = leavesTrail = causeBleeds(deathCause);

    const engine::Size size = frame->getOriginalSize();
    gbxMovableObject* newBody = physicsWorld->acquireBody();
    newBody->reset(size.width, size.height, 1.0f);
    setBody(newBody);
    setPosition(position + bodyOffsetOf(limbIndex));

    runAction(lifetime(engine::CallFunc::create([this] { setRemoved(true); })));
    if (bleeds) {
        makeSparePuddle();
    }
    return true;
}

void dzLimb::makeSparePuddle()
{
    dzGrid* grid = platformGrid();
    engine::Sprite* puddle = grid ? goreSprite(puddleFrame(0)) : nullptr;
    if (!puddle) {
        return;
    }
    puddle->retain();
    puddle->setColor(kPuddleColour);
    sparePuddle = puddle;
    // The faded puddle stays until the gib ends; only its cell (its tag) is free again.
    sparePuddleLife = lifetime(engine::CallFuncN::create([grid](engine::Node* node) {
        if (dzGridCell* puddleCell = grid->getTile(node->getTag())) {
            puddleCell->hasPuddle = false;
        }
    }));
    sparePuddleLife->retain();
    for (int variant = 0; variant < 2; ++variant) {
        const auto* animate
            = dynamic_cast<engine::ActionInterval*>(dzArenaServices::get().animationAction(puddleAnimation(variant)));
        if (animate) {
            sparePuddlePlays[variant] = engine::RepeatForever::create(const_cast<engine::ActionInterval*>(animate));
            sparePuddlePlays[variant]->retain();
        }
    }
    // Room for this puddle and a few more.
    decals.reserve(4);
}

void dzLimb::dropSparePuddle()
{
    for (engine::Action*& play : sparePuddlePlays) {
        if (play) {
            play->release();
            play = nullptr;
        }
    }
    if (sparePuddleLife) {
        sparePuddleLife->release();
        sparePuddleLife = nullptr;
    }
    if (sparePuddle) {
        sparePuddle->release();
        sparePuddle = nullptr;
    }
}

engine::Sprite* dzLimb::puddleFor(int variant, int32_t index, dzGrid* grid)
{
    if (sparePuddle) {
        engine::Sprite* puddle = sparePuddle;
        if (variant != 0) {
            if (engine::SpriteFrame* frame = findFrame(puddleFrame(variant))) {
                puddle->setSpriteFrame(frame);
            }
        }
        puddle->setTag(index);
        if (sparePuddlePlays[variant]) {
            puddle->runAction(sparePuddlePlays[variant]);
        } else {
            dzArenaServices::get().playAnimation(
                puddle, puddleAnimation(variant), true, engine::Action::INVALID_TAG, false, 0.0f);
        }
        puddle->runAction(sparePuddleLife);
        sparePuddle = nullptr;
        // The sprite's reference passes to the decals; the actions are held by their runs now.
        for (engine::Action*& play : sparePuddlePlays) {
            if (play) {
                play->release();
                play = nullptr;
            }
        }
        sparePuddleLife->release();
        sparePuddleLife = nullptr;
        return puddle;
    }
    engine::Sprite* puddle = goreSprite(puddleFrame(variant));
    if (!puddle) {
        return nullptr;
    }
    puddle->setColor(kPuddleColour);
    puddle->setTag(index);
    dzArenaServices::get().playAnimation(
        puddle, puddleAnimation(variant), true, engine::Action::INVALID_TAG, false, 0.0f);
    // The faded puddle stays until the gib ends; only the cell is free again.
    puddle->runAction(lifetime(engine::CallFunc::create([grid, index] {
        if (dzGridCell* puddleCell = grid->getTile(index)) {
            puddleCell->hasPuddle = false;
        }
    })));
    puddle->retain();
    return puddle;
}

void dzLimb::onEnter()
{
    dzSpriteEntity::onEnter();
    if (bleeds && !spatter && entityWorld && entityWorld->layer) {
        spatter = engine::ParticleSystemQuad::create(kDzBloodSprayParticles);
        if (spatter) {
            spatter->retain();
            spatter->setPosition(getPosition());
            spatter->setDuration(kSprayBaseSeconds + static_cast<float>(randomValue() % 10) / 10.0f);
            entityWorld->layer->addChild(spatter, kGoreZ);
        }
    }
    if (!trailListener) {
        trailListener = engine::EventListenerCustom::create(
            "event_grid_cell_destroyed", [this](engine::EventCustom* event) { onGridCellDestroyed(event); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(trailListener, this);
    }
}

void dzLimb::onExit()
{
    detachFromArena();
    dzSpriteEntity::onExit();
}

void dzLimb::update(float dt)
{
    if (removed || !body) {
        return;
    }
    updateSpray();
    if (body->onGround && !body->wasOnGround) {
        body->velocity = Vec2(lastVelocity.x, kBounce * lastVelocity.y);
    }
    if (leavesTrail) {
        updateTrail();
    }
    if (body->onGround) {
        leavePuddle();
    }
    setRotation(getRotation() + body->velocity.x / kSpinDivisor);
    lastVelocity = body->velocity;
    dzSpriteEntity::update(dt);
    firstUpdate = false;
}

void dzLimb::updateSpray()
{
    if (!bleeds || !spatter) {
        return;
    }
    spatter->setAngle(90.0f - getRotation());
    spatter->setPosition(getPosition());
    // Done once its emission time is over and the last drop has gone; the
    // first step comes before the spray has emitted anything.
    if (!firstUpdate && !spatter->isActive() && spatter->getParticleCount() == 0) {
        dropSpray(true);
    }
}

void dzLimb::updateTrail()
{
    if (trail) {
        trail->setScaleX(body->velocity.x >= 0.0f ? kGoreScale : -kGoreScale);
        trail->setPosition(getPosition() + Vec2(0.0f, kTrailHeight));
    }
    const bool slow = std::fabs(body->velocity.x) < kTrailMinSpeed;
    // A resting gib would lose a new trail again at once: only a sliding one starts it.
    if (body->onGround && body->wasOnGround && body->velocity.y == 0.0f && !trail && !slow) {
        startTrail();
    }
    const bool flying = !body->onGround && body->velocity.y != 0.0f;
    if (trail && (flying || slow)) {
        trail->removeFromParent();
        dropTrail();
    }
}

void dzLimb::startTrail()
{
    engine::Node* parent = getParent();
    engine::Sprite* sprite = parent ? goreSprite(whitePixel()) : nullptr;
    if (!sprite) {
        return;
    }
    sprite->setPosition(getPosition() + Vec2(0.0f, kTrailHeight));
    parent->addChild(sprite, kGoreZ);
    dzArenaServices::get().playAnimation(
        sprite, "TVL_blood_scooter", true, engine::Action::INVALID_TAG, false, 0.0f);
    sprite->runAction(lifetime(engine::CallFunc::create([sprite] { sprite->removeFromParent(); })));
    sprite->retain();
    trail = sprite;
}

void dzLimb::leavePuddle()
{
    dzGrid* grid = platformGrid();
    engine::Node* parent = getParent();
    if (!grid || !parent) {
        return;
    }
    const Vec2 cell = grid->getCellAtPosition(getPosition());
    const auto col = static_cast<int32_t>(cell.x);
    const auto row = static_cast<int32_t>(cell.y) - 1;
    if (col < 0 || col >= grid->cols || row < 0 || row >= grid->rows) {
        return;
    }
    const int32_t index = row * grid->cols + col;
    dzGridCell* tile = grid->getTile(index);
    if (grid->cells[static_cast<size_t>(index)] < kGbxCellSolid || !tile || tile->hasPuddle) {
        return;
    }
    const Vec2 centre = grid->getCellCenter(index);
    if (bleeds) {
        const int variant = randomValue() % 2 == 1 ? 1 : 0;
        if (engine::Sprite* puddle = puddleFor(variant, index, grid)) {
            tile->hasPuddle = true;
            puddle->setPosition(centre);
            parent->addChild(puddle, kGoreZ);
            decals.push_back(puddle);
        }
    }
    if (leavesTrail && !trail) {
        if (engine::Sprite* splash = goreSprite(whitePixel())) {
            splash->setPosition(centre + Vec2(0.0f, kSplashHeight));
            parent->addChild(splash, kGoreZ);
            dzArenaServices::get().playAnimation(
                splash, "TVL_blood_puddle_splash", false, engine::Action::INVALID_TAG, true, 0.0f);
        }
    }
}

void dzLimb::setRemoved(bool isRemoved)
{
    if (isRemoved && !removed) {
        removeDecals();
    }
    dzSpriteEntity::setRemoved(isRemoved);
}

void dzLimb::fellOutOfArena()
{
    if (getPositionY() < 0.0f && body && body->velocity.y < 0.0f) {
        dzSpriteEntity::fellOutOfArena();
    }
}

void dzLimb::onGridCellDestroyed(engine::EventCustom* event)
{
    const auto* cell = static_cast<dzGridCell*>(event->getUserData());
    if (!cell) {
        return;
    }
    for (size_t i = 0; i < decals.size();) {
        if (decals[i]->getTag() == cell->index) {
            engine::Sprite* decal = decals[i];
            decals.erase(decals.begin() + static_cast<std::ptrdiff_t>(i));
            removeDecal(decal);
        } else {
            ++i;
        }
    }
}

dzGrid* dzLimb::platformGrid() const
{
    return world ? dynamic_cast<dzGrid*>(world->grid) : nullptr;
}

void dzLimb::removeDecal(engine::Sprite* decal)
{
    if (dzGrid* grid = platformGrid()) {
        if (dzGridCell* tile = grid->getTile(decal->getTag())) {
            tile->hasPuddle = false;
        }
    }
    decal->removeFromParent();
    decal->release();
}

void dzLimb::removeDecals()
{
    std::vector<engine::Sprite*> gone;
    gone.swap(decals);
    for (engine::Sprite* decal : gone) {
        removeDecal(decal);
    }
}

void dzLimb::forgetDecals()
{
    for (engine::Sprite* decal : decals) {
        decal->release();
    }
    decals.clear();
}

void dzLimb::dropTrail()
{
    if (trail) {
        trail->release();
        trail = nullptr;
    }
}

void dzLimb::dropSpray(bool remove)
{
    if (!spatter) {
        return;
    }
    if (remove) {
        spatter->removeFromParent();
    } else {
        // Left to itself, the spray finishes and goes on its own.
        spatter->setAutoRemoveOnFinish(true);
    }
    spatter->release();
    spatter = nullptr;
}
