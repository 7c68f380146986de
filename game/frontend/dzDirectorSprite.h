#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class Animation;
class Sprite;
} // namespace engine

enum kDzDirectorPose : int32_t {
    kDzDirectorPoseNeutral = 0,
    kDzDirectorPoseGrandiose = 1,
    kDzDirectorPoseLaugh = 2,
    kDzDirectorPosePoint = 3,
    kDzDirectorPoseQuestion = 4,
    kDzDirectorPoseVanity = 5,
};

// Adds the director's sheet and registers its 22 frame animations: a
// transition from neutral into each other pose (head and body) and a talk
// loop of two frames per pose. Safe to call again.
void registerDirectorAnimations();

// The director, drawn from a head and a body sprite (the body over the head).
// A pose other than neutral is reached from neutral through its transition
// and left through the same transition played backwards. While talking is
// wanted the pose's talk loop runs with the speech sound; transitions stop
// the loop and it resumes when they end. A pose whose frames are missing is
// logged and refused: the director stays as it is. Main thread only.
class dzDirectorSprite : public engine::Node {
public:
    static constexpr const char* kSpeechSound = "event:/Character/directorSpeech";

    // Autoreleased; null (logged) when the neutral frames are missing.
    static dzDirectorSprite* create();

    bool init() override;
    void onExit() override;

    void setPose(kDzDirectorPose pose);
    void setTalking(bool talking);

    bool atNeutral = true;
    bool returning = false;
    bool entering = false;
    bool talking = false;
    // The pose shown, or the one wanted while returning.
    kDzDirectorPose pose = kDzDirectorPoseNeutral;
    int32_t speechHandle = -1;
    engine::Sprite* head = nullptr;
    engine::Sprite* body = nullptr;

    // "TVL_director_<pose>_<trans|talk>_<head|body>"; empty for neutral's transition.
    static std::string animationName(kDzDirectorPose pose, bool talk, bool ofHead);

private:
    dzDirectorSprite() = default;

    // False (logged) when the way back from `from` is missing.
    bool returnToNeutral(kDzDirectorPose from);
    void onReturnedToNeutral();
    void onPoseEntered();
    void updateTalking();
    void startTalkLoop();
    void stopTalking();
    // Both of the pose's animations of one kind, or false (logged) when one is missing.
    bool findAnimations(kDzDirectorPose pose, bool talk, engine::Animation** ofHead, engine::Animation** ofBody);
};

// The speech bubble: a top and a bottom piece around a middle piece that is
// stretched `height` times. Pieces are anchored at their bottom left, the
// bubble's origin at the bottom left of the bottom piece.
class dzSpeechBubble : public engine::Node {
public:
    // Autoreleased; null (logged) when a piece's frame is missing.
    static dzSpeechBubble* create();

    bool init() override;
    void setHeight(int32_t height);
    void layout();
    // The box the three pieces cover, in the bubble's own space, when the
    // middle is stretched to `stretch`; layout gives the same for `height`.
    engine::Rect boxFor(int32_t stretch) const;

    engine::Sprite* top = nullptr;
    engine::Sprite* bottom = nullptr;
    engine::Sprite* middle = nullptr;
    int32_t height = 40;

private:
    dzSpeechBubble() = default;

    // y of the top piece for a middle stretched to `stretch`.
    float topYFor(int32_t stretch) const;
};
