/*
 * Simulates one gib, a body part thrown with its own physics body and drawn with a frame chosen by
 * death cause and character. Causes that bleed get a blood spray, puddles on solid cells, a trail
 * while sliding and a splash on landing. init prepares retained spare sprites and actions so that
 * later steps build none; each use pops a spare and passes its sprite reference on. When the
 * spares run out, new sprites are built instead. Puddles are kept as decals tagged with their cell
 * index and removed with the gib or their cell. After 48 seconds the gib flags itself removed.
 */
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
// Red tint applied to every puddle sprite.
const engine::Color3B kPuddleColour(200, 0, 0);

// Names made once at start, so that a gib's steps build no strings.
const std::string kWhitePixel = "TVL_whitePixel.png";
const std::string kTrailAnimation = "TVL_blood_scooter";
const std::string kSplashAnimation = "TVL_blood_puddle_splash";
const std::string kPuddleFrames[2] = { "TVL_bloodpuddle_one_01.png", "TVL_bloodpuddle_two_01.png" };
const std::string kPuddleAnimations[2] = { "TVL_bloodpuddle_one", "TVL_bloodpuddle_two" };

// The trail's and the splash's sprite frame.
const std::string& whitePixel()
{
    return kWhitePixel;
}

// The two puddle variants' first frames and animations.
const std::string& puddleFrame(int variant)
{
    // Callers pass only variant 0 or 1.
    return kPuddleFrames[variant];
}

const std::string& puddleAnimation(int variant)
{
    return kPuddleAnimations[variant];
}

const char* const kPartNames[dzLimb::kPartCount]
    = { "head", "belly", "arm_left", "arm_right", "leg_left", "leg_right" };
const Vec2 kBodyOffsets[dzLimb::kPartCount]
    = { Vec2(1, 4), Vec2(2, -11), Vec2(-12, -15), Vec2(6, -8), Vec2(-4, -28), Vec2(8, -28) };

int32_t clampedPart(int32_t limbIndex)
{
    // An index of 9 becomes 5 (leg_right); -1 becomes 0 (head).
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
    // 48 seconds in all; the trailing nullptr ends the engine's variadic action list.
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
    // Releases every reference the gib still holds.
    detachFromArena();
}

void dzLimb::detachFromArena()
{
    if (trailListener) {
        getEventDispatcher()->removeEventListener(trailListener);
        trailListener = nullptr;
    }
    // forgetDecals releases the gib's references but leaves the puddles on the layer; only
    // removeDecals also detaches them.
    forgetDecals();
    dropTrail();
    // dropSpray(false) lets a running spray finish and remove itself instead of cutting it off.
    dropSpray(false);
    dropSpares();
}

std::string dzLimb::frameName(int32_t cause, int32_t character, int32_t limbIndex)
{
    const std::string part = kPartNames[clampedPart(limbIndex)];
    // Any character other than 0 uses the willy frames.
    const std::string name = character == 0 ? "najib" : "willy";
    switch (cause) {
    // Ash and skeleton frames carry the willy name for either character; any unlisted cause with
    // character 0 and limb 2 gives "TVL_najib_gib_blood_arm_left.png".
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
    // These four causes leave no blood spray, puddle, trail or splash.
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
    // The frame is required, unlike initWithFrameName; the world is passed as null and set just
    // below.
    if (!frame || !initWithSpriteFrame(frame, nullptr)) {
        return false;
    }
    // This must come before setBody, which refuses when there is no world.
    setWorld(physicsWorld);
    cause = deathCause;
    limbIndex = clampedPart(index);
    // Both flags start equal; bleeds gates the spray and puddles, leavesTrail gates trails and
    // splashes.
    bleeds = leavesTrail = causeBleeds(deathCause);

    const engine::Size size = frame->getOriginalSize();
    gbxMovableObject* newBody = physicsWorld->acquireBody();
    // The body is sized to the frame's unscaled size.
    newBody->reset(size.width, size.height, 1.0f);
    setBody(newBody);
    // Placed after setBody so the body moves too; limb 1 thrown at (200, 300) starts at (202,
    // 289).
    setPosition(position + bodyOffsetOf(limbIndex));

    // After the fade the gib flags itself removed, which also removes its puddles; the entity
    // world then drops and detaches it.
    runAction(lifetime(engine::CallFunc::create([this] { setRemoved(true); })));
    if (bleeds) {
        makeSpares();
    }
    return true;
}

namespace {

// The registered animation as an action of its own, looping or not; null
// when the registry does not have it.
engine::Action* registeredPlay(const std::string& name, bool forever)
{
    // Actions that are not intervals are rejected, since RepeatForever and Sequence both take an
    // interval.
    auto* animate = dynamic_cast<engine::ActionInterval*>(dzArenaServices::get().animationAction(name));
    if (!animate) {
        return nullptr;
    }
    if (forever) {
        return engine::RepeatForever::create(animate);
    }
    // A one-shot play detaches its node and cleans it up once the animation ends.
    return engine::Sequence::create(animate,
        engine::CallFuncN::create([](engine::Node* node) { node->removeFromParentAndCleanup(true); }),
        nullptr);
}

void keep(engine::Action*& slot, engine::Action* action)
{
    // Created actions are autoreleased, so the spare retains them to keep them alive until a later
    // step runs them.
    slot = action;
    if (slot) {
        slot->retain();
    }
}

void releaseSpare(dzLimb::Spare& spare, bool withSprite)
{
    for (engine::Action*& play : spare.plays) {
        if (play) {
            play->release();
            play = nullptr;
        }
    }
    if (spare.life) {
        spare.life->release();
        spare.life = nullptr;
    }
    // Callers pass false when the sprite's reference is moving to them.
    if (withSprite && spare.sprite) {
        spare.sprite->release();
    }
    spare.sprite = nullptr;
}

// Runs the spare's animation `variant`, or plays the registered one through
// the services when the spare has none, then its life; the spare keeps
// nothing afterwards and its sprite's reference passes to the caller.
engine::Sprite* useSpare(
    dzLimb::Spare& spare, int variant, const std::string& animation, bool forever, bool removeWhenDone)
{
    engine::Sprite* sprite = spare.sprite;
    if (spare.plays[variant]) {
        sprite->runAction(spare.plays[variant]);
    } else {
        // Used when the registry had no action for the name.
        dzArenaServices::get().playAnimation(
            sprite, animation, forever, engine::Action::INVALID_TAG, removeWhenDone, 0.0f);
    }
    if (spare.life) {
        sprite->runAction(spare.life);
    }
    releaseSpare(spare, false);
    return sprite;
}

} // namespace

void dzLimb::makeSpares()
{
    // Spares are made only when the world's grid is a dzGrid, since puddles need its cells.
    dzGrid* grid = platformGrid();
    if (!grid) {
        return;
    }
    for (Spare& spare : sparePuddles) {
        engine::Sprite* puddle = goreSprite(puddleFrame(0));
        if (!puddle) {
            // A missing frame stops the filling; the count covers only the spares filled from
            // index 0.
            break;
        }
        puddle->retain();
        puddle->setColor(kPuddleColour);
        spare.sprite = puddle;
        // The faded puddle stays until the gib ends; only its cell (its tag) is free again.
        keep(spare.life, lifetime(engine::CallFuncN::create([grid](engine::Node* node) {
            // The node's tag is the cell index that puddleFor sets before the spare is used.
            if (dzGridCell* puddleCell = grid->getTile(node->getTag())) {
                puddleCell->hasPuddle = false;
            }
        })));
        for (int variant = 0; variant < 2; ++variant) {
            // Both variants are prepared, because the one needed is picked only at landing.
            keep(spare.plays[variant], registeredPlay(puddleAnimation(variant), true));
        }
        ++sparePuddleCount;
    }
    for (Spare& spare : spareTrails) {
        engine::Sprite* sprite = goreSprite(whitePixel());
        if (!sprite) {
            break;
        }
        sprite->retain();
        spare.sprite = sprite;
        keep(spare.life,
            lifetime(engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })));
        keep(spare.plays[0], registeredPlay(kTrailAnimation, true));
        ++spareTrailCount;
    }
    for (Spare& spare : spareSplashes) {
        engine::Sprite* sprite = goreSprite(whitePixel());
        if (!sprite) {
            break;
        }
        sprite->retain();
        spare.sprite = sprite;
        keep(spare.plays[0], registeredPlay(kSplashAnimation, false));
        ++spareSplashCount;
    }
    // Room for the spare puddles and a few more.
    decals.reserve(2 * kSparePuddles);
}

void dzLimb::dropSpares()
{
    // Only unused spares are counted, so sprites whose references have already moved on are not
    // released twice.
    for (int i = 0; i < sparePuddleCount; ++i) {
        releaseSpare(sparePuddles[i], true);
    }
    for (int i = 0; i < spareTrailCount; ++i) {
        releaseSpare(spareTrails[i], true);
    }
    for (int i = 0; i < spareSplashCount; ++i) {
        releaseSpare(spareSplashes[i], true);
    }
    sparePuddleCount = 0;
    spareTrailCount = 0;
    spareSplashCount = 0;
}

engine::Sprite* dzLimb::puddleFor(int variant, int32_t index, dzGrid* grid)
{
    if (sparePuddleCount > 0) {
        // Popped from the end: with 3 spares, index 2 is used and 2 remain.
        Spare& spare = sparePuddles[--sparePuddleCount];
        if (variant != 0) {
            // Spare puddles are built with variant 0's frame; variant 1 swaps it, and keeps the
            // old frame if its own is missing.
            if (engine::SpriteFrame* frame = findFrame(puddleFrame(variant))) {
                spare.sprite->setSpriteFrame(frame);
            }
        }
        // The tag is the cell index, read by the life callback, removeDecal and
        // onGridCellDestroyed.
        spare.sprite->setTag(index);
        // The sprite's reference passes to the decals.
        return useSpare(spare, variant, puddleAnimation(variant), true, false);
    }
    // Fallback once the spares are used up, or when none were made.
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
    // Retained so the decals list owns one reference, as it does for a puddle made from a spare.
    puddle->retain();
    return puddle;
}

void dzLimb::onEnter()
{
    dzSpriteEntity::onEnter();
    // Only a bleeding gib whose entity world has a layer gets a spray; addEntity sets entityWorld
    // before adding to the layer.
    if (bleeds && !spatter && entityWorld && entityWorld->layer) {
        spatter = engine::ParticleSystemQuad::create(kDzBloodSprayParticles);
        if (spatter) {
            spatter->retain();
            spatter->setPosition(getPosition());
            // A random value of 37 gives 1.5 + 0.7 = 2.2 seconds of emission.
            spatter->setDuration(kSprayBaseSeconds + static_cast<float>(randomValue() % 10) / 10.0f);
            // Added to the layer, not to the gib, so the emitter is not rotated with the gib;
            // updateSpray moves and aims it.
            entityWorld->layer->addChild(spatter, kGoreZ);
        }
    }
    // The guard keeps a repeated onEnter from adding a second listener.
    if (!trailListener) {
        trailListener = engine::EventListenerCustom::create(
            "event_grid_cell_destroyed", [this](engine::EventCustom* event) { onGridCellDestroyed(event); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(trailListener, this);
    }
}

void dzLimb::onExit()
{
    // Everything the gib holds is let go before the base releases the body and its listeners.
    detachFromArena();
    dzSpriteEntity::onExit();
}

void dzLimb::update(float dt)
{
    if (removed || !body) {
        return;
    }
    updateSpray();
    // On the first grounded step the bounce uses last step's velocity: (120, -300) becomes (120,
    // 150).
    if (body->onGround && !body->wasOnGround) {
        body->velocity = Vec2(lastVelocity.x, kBounce * lastVelocity.y);
    }
    if (leavesTrail) {
        updateTrail();
    }
    if (body->onGround) {
        // Runs on every grounded step; the cell's hasPuddle flag limits each cell to one puddle.
        leavePuddle();
    }
    // The spin follows horizontal travel: vx 250 adds 2.5 degrees per step.
    setRotation(getRotation() + body->velocity.x / kSpinDivisor);
    // Kept for the next step's landing bounce.
    lastVelocity = body->velocity;
    dzSpriteEntity::update(dt);
    // Lets updateSpray skip its done test on the very first step.
    firstUpdate = false;
}

void dzLimb::updateSpray()
{
    if (!bleeds || !spatter) {
        return;
    }
    // The emission angle turns against the gib's rotation, so the spray turns with the spinning
    // gib.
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
        // Mirrored to face the direction of travel.
        trail->setScaleX(body->velocity.x >= 0.0f ? kGoreScale : -kGoreScale);
        trail->setPosition(getPosition() + Vec2(0.0f, kTrailHeight));
    }
    // A gib moving at vx 30 counts as slow; the threshold is 40 either way.
    const bool slow = std::fabs(body->velocity.x) < kTrailMinSpeed;
    // A resting gib would lose a new trail again at once: only a sliding one starts it.
    if (body->onGround && body->wasOnGround && body->velocity.y == 0.0f && !trail && !slow) {
        startTrail();
    }
    const bool flying = !body->onGround && body->velocity.y != 0.0f;
    // An airborne gib that is still moving vertically, or a slow one, loses its trail.
    if (trail && (flying || slow)) {
        trail->removeFromParent();
        dropTrail();
    }
}

void dzLimb::startTrail()
{
    engine::Node* parent = getParent();
    // Without a parent there is no trail yet; the next sliding step tries again.
    if (!parent) {
        return;
    }
    if (spareTrailCount > 0) {
        Spare& spare = spareTrails[--spareTrailCount];
        spare.sprite->setPosition(getPosition() + Vec2(0.0f, kTrailHeight));
        parent->addChild(spare.sprite, kGoreZ);
        // The spare's reference passes to the trail.
        trail = useSpare(spare, 0, kTrailAnimation, true, false);
        return;
    }
    engine::Sprite* sprite = goreSprite(whitePixel());
    if (!sprite) {
        return;
    }
    sprite->setPosition(getPosition() + Vec2(0.0f, kTrailHeight));
    parent->addChild(sprite, kGoreZ);
    dzArenaServices::get().playAnimation(
        sprite, kTrailAnimation, true, engine::Action::INVALID_TAG, false, 0.0f);
    // Like a spare trail, it removes itself after 48 seconds.
    sprite->runAction(lifetime(engine::CallFunc::create([sprite] { sprite->removeFromParent(); })));
    // Retained so the trail member holds a reference until dropTrail.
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
    // Uses the row one below the gib's own cell; with 30 columns, cell (4, 3) gives row 2 and
    // index 2 * 30 + 4 = 64.
    const auto row = static_cast<int32_t>(cell.y) - 1;
    if (col < 0 || col >= grid->cols || row < 0 || row >= grid->rows) {
        return;
    }
    const int32_t index = row * grid->cols + col;
    dzGridCell* tile = grid->getTile(index);
    // Only cells whose grid value is at least kGbxCellSolid, that have a tile and no puddle yet,
    // get one.
    if (grid->cells[static_cast<size_t>(index)] < kGbxCellSolid || !tile || tile->hasPuddle) {
        return;
    }
    const Vec2 centre = grid->getCellCenter(index);
    if (bleeds) {
        // Odd random values choose variant 1.
        const int variant = randomValue() % 2 == 1 ? 1 : 0;
        if (engine::Sprite* puddle = puddleFor(variant, index, grid)) {
            // The flag is set only once a sprite exists, so a missing frame leaves the cell free.
            tile->hasPuddle = true;
            puddle->setPosition(centre);
            parent->addChild(puddle, kGoreZ);
            decals.push_back(puddle);
        }
    }
    // A splash marks a landing that did not come with a trail.
    if (leavesTrail && !trail) {
        if (spareSplashCount > 0) {
            Spare& spare = spareSplashes[--spareSplashCount];
            spare.sprite->setPosition(centre + Vec2(0.0f, kSplashHeight));
            parent->addChild(spare.sprite, kGoreZ);
            // The parent holds the splash until its animation removes it.
            useSpare(spare, 0, kSplashAnimation, false, true)->release();
        } else if (engine::Sprite* splash = goreSprite(whitePixel())) {
            splash->setPosition(centre + Vec2(0.0f, kSplashHeight));
            parent->addChild(splash, kGoreZ);
            // This one is not retained: the parent alone holds it until the animation removes it.
            dzArenaServices::get().playAnimation(
                splash, kSplashAnimation, false, engine::Action::INVALID_TAG, true, 0.0f);
        }
    }
}

void dzLimb::setRemoved(bool isRemoved)
{
    // Puddles are removed only on the change to removed, not on repeated calls.
    if (isRemoved && !removed) {
        removeDecals();
    }
    dzSpriteEntity::setRemoved(isRemoved);
}

void dzLimb::fellOutOfArena()
{
    // Only a fall out of the bottom while still descending removes a gib; the top exit never does.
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
        // Every decal on the destroyed cell goes, and i stays put after an erase.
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
    // Null when there is no world or its grid is not a dzGrid.
    return world ? dynamic_cast<dzGrid*>(world->grid) : nullptr;
}

void dzLimb::removeDecal(engine::Sprite* decal)
{
    if (dzGrid* grid = platformGrid()) {
        if (dzGridCell* tile = grid->getTile(decal->getTag())) {
            // Clearing the flag lets another gib leave a puddle on this cell.
            tile->hasPuddle = false;
        }
    }
    decal->removeFromParent();
    decal->release();
}

void dzLimb::removeDecals()
{
    std::vector<engine::Sprite*> gone;
    // The swap empties decals before any sprite is removed.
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
        // The spray is taken off the layer at once; updateSpray calls this only after emission has
        // ended and the last particle is gone.
        spatter->removeFromParent();
    } else {
        // Left to itself, the spray finishes and goes on its own.
        spatter->setAutoRemoveOnFinish(true);
    }
    spatter->release();
    spatter = nullptr;
}
