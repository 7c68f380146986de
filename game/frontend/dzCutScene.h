#pragma once

#include "engine/scenegraph/Layer.h"
#include "game/frontend/dzSubtitles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventCustom;
class LWFNode;
class Label;
class Scene;
} // namespace engine

namespace FMOD::Studio {
class EventInstance;
}

// The files of one story act.
struct dzCutSceneFiles {
    std::string subtitlePath;
    std::string moviePath;
    std::string soundEvent;
};

// One of the four story acts (0 to 3): the act's movie filling the window, its
// sound as a named loop and its subtitles. The movie's frame counter is the
// clock (frame / 60 s): the subtitles follow it and the sound is set back to
// it when it drifts by more than kResyncMs. From 2 s after the start the
// first control release fades in the skip prompt and a confirm release once
// it is fully shown skips; a mouse release skips at once. At the movie's end
// or a skip, acts 0 to 2 set up challenge 1 of the arena with their number
// and fade (0.2 s) into its round; act 3 fades (2.0 s) to the credits.
//
// Bad input does not stop the act: a subtitle file without cues only turns
// the subtitles off, a missing sound instance leaves the movie's clock alone,
// a movie that cannot be loaded leads on at once to where the act leads, and
// an act outside 0 to 3 (or a challenge missing from the table) returns to the
// hub; each is logged. A frame reads the sound's position once and allocates
// nothing; the subtitle text changes only at a cue. Main thread only.
class dzCutScene : public engine::Layer {
public:
    static constexpr int32_t kLastAct = 3;
    static constexpr int32_t kResyncMs = 300;
    static constexpr float kInputDelay = 2.0f;
    static constexpr float kPromptFadeSeconds = 0.35f;
    static constexpr float kRoundFadeSeconds = 0.2f;
    static constexpr float kCreditsFadeSeconds = 2.0f;
    static constexpr float kHubFadeSeconds = 0.35f;
    static constexpr int kSkipPromptTag = 1;

    // Autoreleased; null when the layer cannot be set up.
    static dzCutScene* create(int32_t act);
    // A new scene holding create(act), for the caller's transition; null when
    // the act cannot be made.
    static engine::Scene* createScene(int32_t act);
    // The act's files; all empty for an act outside 0 to 3.
    static dzCutSceneFiles filesOf(int32_t act);

    ~dzCutScene() override;

    using engine::Layer::init;
    virtual bool init(int32_t act);
    // Reads the subtitles and builds the movie and the subtitle line from the
    // files, then ends every named loop and starts the act's sound.
    void start(const dzCutSceneFiles& cutSceneFiles);
    // Leaves the act: the sound ends, input and updates stop and the next
    // scene comes in (see the class comment). Only the first call acts.
    void finish();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    // Input, from 2 s after the start (addInputListeners).
    void addInputListeners();
    void onControl(engine::EventCustom* event);
    void onMouseUp(engine::Event* event);
    // The application leaving and coming back: the movie, its clock and the
    // sound pause and resume together.
    void onEnterBackground(engine::EventCustom* event);
    void onEnterForeground(engine::EventCustom* event);

    dzCutSceneFiles files;
    int32_t act = 0;
    engine::LWFNode* movie = nullptr;
    // The manager's instance of the act's loop; null when sound is off or the
    // event did not start.
    FMOD::Studio::EventInstance* soundInstance = nullptr;
    bool soundEnabled = true;
    std::vector<dzSubtitle> subtitles;
    int32_t subtitleIndex = 0;
    int32_t lastFrame = -1;
    bool subtitlesActive = false;
    bool backgroundPaused = false;
    engine::Label* subtitleLabel = nullptr;
    // The cue whose text the label shows; -1 for none.
    int32_t shownSubtitle = -1;
    bool finished = false;

protected:
    dzCutScene() = default;

private:
    void addSkipPrompt();
    void showSubtitles(int32_t timeMs);
    void resyncSound(int32_t timeMs);
    // Refreshes soundInstance from the audio manager; false when there is none.
    bool liveSound();
    // Where the act leads; false (logged) when nothing could be started.
    bool leadOn();
};
