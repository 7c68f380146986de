/*
 * Row launcher. Init corrects the tube and hole counts, spreads the tubes evenly across the span
 * and builds a body and a holster sprite for each tube. loadRockets draws distinct random holes
 * and creates a straight rocket for every other tube, keeping each rocket's tube index in
 * slotIndex. Each update places every loaded rocket at its tube. Warning tints loaded tubes red,
 * and a release recoils them and, only in the attack phase, sends the whole vector off at once and
 * moves to recover. Removal takes loaded rockets off their parent first.
 */
#include "game/traps/rockets/dzTrapCarrierRocketRow.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/arena/dzArenaServices.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"

#include <algorithm>

namespace {

constexpr float kTubeRise = 45.0f;
constexpr int32_t kTubeZ = 65;
const engine::Color3B kWarningColour(255, 0, 0);
const engine::Color3B kRestColour(255, 255, 255);

// Anchored at the top middle at y 0, so each sprite hangs from the rail line. A frame missing from
// the cache leaves the sprite empty.
engine::Sprite* tubeSprite(const char* frameName, int32_t tag, float x)
{
    engine::Sprite* sprite = engine::Sprite::create();
    if (engine::SpriteFrame* frame
        = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        sprite->setSpriteFrame(frame);
    }
    sprite->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    sprite->setPosition(x, 0.0f);
    sprite->setTag(tag);
    return sprite;
}

} // namespace

dzTrapCarrierRocketRow* dzTrapCarrierRocketRow::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierRocketRow();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierRocketRow::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_emptyPixel.png", info)) {
        return false;
    }
    setAttackIntervalPhases();
    // Any motion but follow, mirror and patrol stands still at x 480.
    motion = 3;

    const int32_t tubesAsked = static_cast<int32_t>(getParameter("carrierAmount"));
    tubeCount = std::max(tubesAsked, 1);
    const int32_t holesAsked = static_cast<int32_t>(getParameter("carrierHolesAmount"));
    // Holes are capped at tubes - 1 so at least one tube stays loaded, and at 20 to fit the holes
    // array. Example: 5 tubes asking for 7 holes get 4; a negative ask gets 0.
    holeCount = std::clamp(holesAsked, 0, std::min(tubeCount - 1, kMaxHoles));
    if (tubeCount != tubesAsked || holeCount != holesAsked) {
        engine::logMessage(
            "dzTrapCarrierRocketRow: cart %d level %d asks %d tubes with %d holes; using %d and %d", getTag(),
            static_cast<int>(level), static_cast<int>(tubesAsked), static_cast<int>(holesAsked),
            static_cast<int>(tubeCount), static_cast<int>(holeCount));
    }
    // -1 matches no tube, so isHole is false for every tube before the first draw.
    holes.fill(-1);
    rockets.reserve(static_cast<size_t>(tubeCount));

    margin = kMargin;
    // The span is the mirror width less the 150-point margin. spacing splits it into tubeCount - 1
    // gaps, so the end tubes sit at its edges.
    width = mirrorWidth - margin;
    spacing = tubeCount > 1 ? width / static_cast<float>(tubeCount - 1) : 0.0f;
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // Children sit in the carrier's own coordinates: scaled by 2, from its
    // bottom-left corner.
    const float middle = getContentSize().width * 0.5f;
    for (int32_t tube = 0; tube < tubeCount; ++tube) {
        // tubeOffset is in arena points; dividing by the x scale turns it into child coordinates
        // around the content's middle.
        const float x = middle + tubeOffset(tube) / getScaleX();
        addChild(tubeSprite("TVL_rocket_body_recoil_06.png", kBodyTagBase + tube, x), kTubeZ);
        addChild(tubeSprite("TVL_rocket_holster.png", tube, x), kTubeZ);
    }
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

float dzTrapCarrierRocketRow::tubeOffset(int32_t tube) const
{
    // Offsets are spread evenly around 0. Example: 3 tubes over 810 points give a spacing of 405
    // and offsets -405, 0 and 405; a single tube sits at 0.
    return tubeCount > 1 ? spacing * static_cast<float>(tube) - width / 2.0f : 0.0f;
}

bool dzTrapCarrierRocketRow::isHole(int32_t tube) const
{
    // Only the first holeCount slots are searched; stale values past them are ignored.
    return std::find(holes.begin(), holes.begin() + holeCount, tube) != holes.begin() + holeCount;
}

void dzTrapCarrierRocketRow::onEnter()
{
    dzTrapCarrier::onEnter();
    loadRockets();
}

void dzTrapCarrierRocketRow::loadRockets()
{
    // Nothing loads while any rocket is held; the vector is emptied only on release or removal.
    if (!rockets.empty()) {
        return;
    }
    const float rocketSpeed = getParameter("objectMoveSpeed");
    // Holes are drawn afresh for every load, so the gaps move between volleys.
    holes.fill(-1);
    for (int32_t hole = 0; hole < holeCount; ++hole) {
        int32_t tube = 0;
        // Each draw repeats until it lands on a tube not already chosen as an earlier hole.
        do {
            tube = dzArenaServices::get().random() % tubeCount;
        } while (std::find(holes.begin(), holes.begin() + hole, tube) != holes.begin() + hole);
        holes[static_cast<size_t>(hole)] = tube;
    }
    const engine::Vec2 direction(0.0f, isBottom == 1 ? 1.0f : -1.0f);
    for (int32_t tube = 0; tube < tubeCount; ++tube) {
        if (isHole(tube)) {
            continue;
        }
        dzTrapPojectileRocket* rocket = dzTrapPojectileRocket::createForCarrier(
            this, getPosition() + engine::Vec2(tubeOffset(tube), 0.0f), direction, rocketSpeed, kRocketLife);
        if (!rocket) {
            // A failed create ends the load; rockets made before it stay loaded.
            return;
        }
        // update reads slotIndex to keep the rocket at its own tube.
        rocket->slotIndex = tube;
        rocket->setHeatSeeking(false);
        rockets.push_back(rocket);
    }
}

void dzTrapCarrierRocketRow::update(float dt)
{
    dzTrapCarrier::update(dt);
    for (dzTrapPojectileRocket* rocket : rockets) {
        const float offset = tubeOffset(rocket->slotIndex);
        // The row is turned over on the bottom rail, so its tubes run mirrored.
        const engine::Vec2 place
            = isBottom == 1 ? engine::Vec2(-offset, kTubeRise) : engine::Vec2(offset, -kTubeRise);
        // followCarrier also runs the rocket's own update, which is how a held rocket steps.
        rocket->followCarrier(getPosition() + place, this, dt);
    }
}

void dzTrapCarrierRocketRow::colourLoadedTubes(const engine::Color3B& colour, bool recoil)
{
    for (int32_t tube = 0; tube < tubeCount; ++tube) {
        // Holes and missing children give null, which the dynamic_cast below turns into a skip.
        engine::Node* body = isHole(tube) ? nullptr : getChildByTag(kBodyTagBase + tube);
        auto* sprite = dynamic_cast<engine::Sprite*>(body);
        if (!sprite) {
            continue;
        }
        if (recoil) {
            sprite->stopAllActions();
        }
        sprite->setColor(colour);
        if (recoil) {
            dzArenaServices::get().playAnimation(
                sprite, "TVL_rocket_body_recoil", false, engine::Node::INVALID_TAG, false, 0.0f);
        }
    }
}

void dzTrapCarrierRocketRow::onWarningPhase()
{
    if (const char* charge = dzTrapPojectileRocket::chargeEvent(getTag())) {
        dzArenaServices::get().playEvent(charge);
    }
    colourLoadedTubes(kWarningColour, false);
}

void dzTrapCarrierRocketRow::onAttackPhase()
{
    colourLoadedTubes(kWarningColour, false);
    releaseHeldObject();
}

void dzTrapCarrierRocketRow::releaseHeldObject()
{
    // The recoil and the white tint run in every phase; only the attack phase goes on to release.
    colourLoadedTubes(kRestColour, true);
    if (phase != kDzCarrierAttack) {
        return;
    }
    for (dzTrapPojectileRocket* rocket : rockets) {
        releaseObject(rocket);
    }
    rockets.clear();
    // Recover is set here directly; this override does not call the base release.
    phase = kDzCarrierRecover;
}

void dzTrapCarrierRocketRow::removeFromParentAndCleanup(bool cleanup)
{
    // Loaded rockets were added through the traps controller, not as children of the carrier, so
    // they are removed by hand.
    for (dzTrapPojectileRocket* rocket : rockets) {
        rocket->removeFromParent();
    }
    rockets.clear();
    dzTrapCarrier::removeFromParentAndCleanup(cleanup);
}
