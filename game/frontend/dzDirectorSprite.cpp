/*
 * Registers the director's frame animations and drives the director's two-piece figure and the
 * stretchable speech bubble. setPose moves between poses only by way of neutral: a forward
 * transition into a pose, then that transition reversed to come back out. The head's animation
 * ends in a callback (onPoseEntered or onReturnedToNeutral) that carries on the next step. While a
 * transition runs, entering or returning is set and setTalking only records its wish; the
 * callbacks then start the talk loop and speech sound, or stop both. The bubble places its three
 * pieces from the middle's stretch, and boxFor computes the same geometry for any stretch without
 * laying out.
 */
#include "game/frontend/dzDirectorSprite.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kSheet = "spritesheets/director/TVL_gonzo.plist";

// Frame name part and transition frame count of one pose.
struct PoseFrames {
    const char* name;
    int transitionFrames;
};
// By kDzDirectorPose; neutral has no transition.
constexpr std::array<PoseFrames, 6> kPoses { {
    { "neutral", 0 },
    { "grandiose", 5 },
    { "laugh", 4 },
    { "point", 8 },
    { "question", 3 },
    { "vanity", 1 },
} };
// Every talk loop has two frames and every director frame lasts 0.1 s, so the point transition of
// 8 frames takes 0.8 s.
constexpr int kTalkFrames = 2;
constexpr float kFrameSeconds = 0.1f;
// The bottom piece sits half a point up.
constexpr float kBottomY = 0.5f;

// Registers `name` with frames named from it plus a two-digit number, kFrameSeconds apart; the
// other arguments are the same for every director animation.
void addDirectorAnimation(const std::string& name, int frames)
{
    dzAnimationRegistry::addAnimation(name, (name + "_%02d.png").c_str(), 1, frames, kFrameSeconds, 1, false);
}

// Callers check the result for null.
engine::Sprite* pieceSprite(const char* frameName)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    dzUseNearestFiltering(sprite);
    return sprite;
}

} // namespace

void registerDirectorAnimations()
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // Ten transitions, poses 1 to 5 for head and body; neutral is skipped, as animationName gives
    // it no transition name.
    for (const bool ofHead : { true, false }) {
        for (int pose = kDzDirectorPoseGrandiose; pose <= kDzDirectorPoseVanity; ++pose) {
            addDirectorAnimation(dzDirectorSprite::animationName(static_cast<kDzDirectorPose>(pose), false, ofHead),
                kPoses[static_cast<std::size_t>(pose)].transitionFrames);
        }
    }
    // Twelve talk loops, one per pose including neutral, for head and body: 22 animations in all.
    for (const bool ofHead : { true, false }) {
        // Talk loops in the order grandiose, laugh, neutral, point, question, vanity.
        for (const kDzDirectorPose pose : { kDzDirectorPoseGrandiose, kDzDirectorPoseLaugh, kDzDirectorPoseNeutral,
                 kDzDirectorPosePoint, kDzDirectorPoseQuestion, kDzDirectorPoseVanity }) {
            addDirectorAnimation(dzDirectorSprite::animationName(pose, true, ofHead), kTalkFrames);
        }
    }
}

std::string dzDirectorSprite::animationName(kDzDirectorPose pose, bool talk, bool ofHead)
{
    // A value outside the enum, or neutral's transition, gives an empty name, which findAnimations
    // treats as missing.
    if (pose < kDzDirectorPoseNeutral || pose > kDzDirectorPoseVanity || (!talk && pose == kDzDirectorPoseNeutral)) {
        return {};
    }
    // kPoses is indexed by the pose value, so its entries must stay in enum order. Example: laugh,
    // talking, head gives "TVL_director_laugh_talk_head".
    return std::string("TVL_director_") + kPoses[static_cast<std::size_t>(pose)].name + (talk ? "_talk" : "_trans")
        + (ofHead ? "_head" : "_body");
}

dzDirectorSprite* dzDirectorSprite::create()
{
    auto* sprite = new dzDirectorSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool dzDirectorSprite::init()
{
    if (!Node::init()) {
        return false;
    }
    // Both pieces start on the first neutral talk frame; body is added after head, so it is drawn
    // over it.
    head = pieceSprite("TVL_director_neutral_talk_head_01.png");
    body = pieceSprite("TVL_director_neutral_talk_body_01.png");
    if (!head || !body) {
        engine::logMessage("dzDirectorSprite: the director's frames are missing ('%s' not loaded?)", kSheet);
        return false;
    }
    addChild(head);
    addChild(body);
    pose = kDzDirectorPoseNeutral;
    atNeutral = true;
    returning = false;
    return true;
}

bool dzDirectorSprite::findAnimations(
    kDzDirectorPose wanted, bool talk, engine::Animation** ofHead, engine::Animation** ofBody)
{
    dzAnimationRegistry* registry = dzAnimationRegistry::getInstance();
    const std::string headName = animationName(wanted, talk, true);
    const std::string bodyName = animationName(wanted, talk, false);
    *ofHead = headName.empty() ? nullptr : registry->getAnimation(headName);
    *ofBody = bodyName.empty() ? nullptr : registry->getAnimation(bodyName);
    if (*ofHead && *ofBody) {
        return true;
    }
    engine::logMessage("dzDirectorSprite: no %s animation for pose %d; the director stays as it is",
        talk ? "talk" : "transition", static_cast<int>(wanted));
    return false;
}

void dzDirectorSprite::setPose(kDzDirectorPose wanted)
{
    // A repeated wish, including one already stored while returning, changes nothing.
    if (wanted == pose) {
        return;
    }
    // While the way back runs, only the target is stored; onReturnedToNeutral acts on it.
    if (returning) {
        pose = wanted;
        return;
    }
    engine::Animation* headAnimation = nullptr;
    engine::Animation* bodyAnimation = nullptr;
    if (atNeutral) {
        if (!findAnimations(wanted, false, &headAnimation, &bodyAnimation)) {
            return;
        }
        pose = wanted;
        // entering makes setTalking wait for onPoseEntered; stopping both pieces also cuts any
        // talk loop.
        entering = true;
        head->stopAllActions();
        body->stopAllActions();
        // Only the head's sequence reports the end; the body runs alongside it with no callback.
        head->runAction(engine::Sequence::create(engine::Animate::create(headAnimation),
            engine::CallFunc::create([this] { onPoseEntered(); }), nullptr));
        body->runAction(engine::Animate::create(bodyAnimation));
        atNeutral = false;
        return;
    }
    // Refused before the way back starts, so a missing pose leaves the current one standing.
    if (wanted != kDzDirectorPoseNeutral && !findAnimations(wanted, false, &headAnimation, &bodyAnimation)) {
        return;
    }
    // pose becomes the target only once the way back has started. Example: from laugh,
    // setPose(point) plays laugh backwards, then point forwards; neutral as target stops at
    // neutral.
    if (returnToNeutral(pose)) {
        pose = wanted;
    }
}

bool dzDirectorSprite::returnToNeutral(kDzDirectorPose from)
{
    engine::Animation* headAnimation = nullptr;
    engine::Animation* bodyAnimation = nullptr;
    if (!findAnimations(from, false, &headAnimation, &bodyAnimation)) {
        return false;
    }
    // returning makes setPose and setTalking only record wishes until the reverse ends.
    returning = true;
    // A transition into `from` that is cut short never reports its end: without
    // this the director would ignore every later change of talking.
    entering = false;
    head->stopAllActions();
    body->stopAllActions();
    head->runAction(engine::Sequence::create(engine::Animate::create(headAnimation)->reverse(),
        engine::CallFunc::create([this] { onReturnedToNeutral(); }), nullptr));
    body->runAction(engine::Animate::create(bodyAnimation)->reverse());
    return true;
}

void dzDirectorSprite::onReturnedToNeutral()
{
    atNeutral = true;
    returning = false;
    // pose holds the target stored during the way back; it is reset to neutral so setPose's
    // same-pose check does not drop it and setPose takes its at-neutral branch.
    if (pose != kDzDirectorPoseNeutral) {
        const kDzDirectorPose wanted = pose;
        pose = kDzDirectorPoseNeutral;
        setPose(wanted);
    } else {
        // Back at neutral to stay: apply the talking wish recorded during the way back.
        updateTalking();
    }
}

void dzDirectorSprite::onPoseEntered()
{
    // End of a forward transition: apply whatever talking was asked for while it ran.
    entering = false;
    if (talking) {
        startTalkLoop();
    } else {
        stopTalking();
    }
}

void dzDirectorSprite::setTalking(bool wanted)
{
    if (wanted == talking) {
        return;
    }
    talking = wanted;
    // Mid-transition, only the wish is kept; the transition's end callback applies it.
    if (!returning && !entering) {
        updateTalking();
    }
}

void dzDirectorSprite::updateTalking()
{
    if (talking) {
        startTalkLoop();
    } else {
        stopTalking();
    }
}

void dzDirectorSprite::startTalkLoop()
{
    // The sound starts only when none is playing, so a loop resumed after a transition does not
    // start a second one.
    if (speechHandle == -1) {
        speechHandle = dzAudioManager::getInstance()->playEvent(kSpeechSound);
    }
    engine::Animation* headAnimation = nullptr;
    engine::Animation* bodyAnimation = nullptr;
    if (!findAnimations(pose, true, &headAnimation, &bodyAnimation)) {
        return;
    }
    head->runAction(engine::RepeatForever::create(engine::Animate::create(headAnimation)));
    body->runAction(engine::RepeatForever::create(engine::Animate::create(bodyAnimation)));
}

void dzDirectorSprite::stopTalking()
{
    if (speechHandle != -1) {
        dzAudioManager::getInstance()->stopEvent(speechHandle);
        // -1 marks no sound, so the next startTalkLoop plays it anew.
        speechHandle = -1;
    }
    // Head and body keep the frames they show.
    head->stopAllActions();
    body->stopAllActions();
}

void dzDirectorSprite::onExit()
{
    Node::onExit();
    // The speech sound is stopped here as well, since the audio manager would otherwise keep
    // playing it after the director leaves the scene.
    if (speechHandle != -1) {
        dzAudioManager::getInstance()->stopEvent(speechHandle);
        speechHandle = -1;
    }
}

dzSpeechBubble* dzSpeechBubble::create()
{
    auto* bubble = new dzSpeechBubble();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool dzSpeechBubble::init()
{
    if (!Node::init()) {
        return false;
    }
    top = pieceSprite("TVL_director_speechbubble_top.png");
    middle = pieceSprite("TVL_director_speechbubble_middle.png");
    bottom = pieceSprite("TVL_director_speechbubble_bottom.png");
    if (!top || !middle || !bottom) {
        engine::logMessage("dzSpeechBubble: the bubble's frames are missing ('%s' not loaded?)", kSheet);
        return false;
    }
    // Anchored at the bottom left, each piece is placed by its lower edge.
    for (engine::Sprite* piece : { top, middle, bottom }) {
        piece->setAnchorPoint(engine::Vec2::ZERO);
        addChild(piece);
    }
    // Lays out at the default stretch of 40.
    layout();
    return true;
}

void dzSpeechBubble::setHeight(int32_t value)
{
    // Lays out again only on a change.
    if (value != height) {
        height = value;
        layout();
    }
}

void dzSpeechBubble::layout()
{
    // The middle's drawn height is its frame height times height.
    middle->setScaleY(static_cast<float>(height));
    bottom->setPosition(engine::Vec2(0.0f, kBottomY));
    // The bottom sits at 0.5, so the middle starts half a point below the bottom piece's top edge;
    // the top likewise overlaps the middle by half a point.
    middle->setPosition(engine::Vec2(0.0f, bottom->getContentSize().height));
    top->setPosition(engine::Vec2(0.0f, topYFor(height)));
}

float dzSpeechBubble::topYFor(int32_t stretch) const
{
    // Example: with a bottom 8 high and a middle 1 high, a stretch of 40 puts the top at 8 + 1 ×
    // 40 − 0.5 = 47.5.
    return bottom->getContentSize().height + middle->getContentSize().height * static_cast<float>(stretch) - 0.5f;
}

engine::Rect dzSpeechBubble::boxFor(int32_t stretch) const
{
    // Width is the widest piece; the box runs from the bottom's lower edge at 0.5 to the top's
    // upper edge. With the numbers above and a top 6 high, it spans y 0.5 to 53.5, height 53.
    float width = 0.0f;
    for (const engine::Sprite* piece : { top, middle, bottom }) {
        width = std::max(width, piece->getContentSize().width);
    }
    const float topEdge = topYFor(stretch) + top->getContentSize().height;
    return engine::Rect(0.0f, kBottomY, width, topEdge - kBottomY);
}
