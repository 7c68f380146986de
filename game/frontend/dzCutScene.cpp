/*
 * Plays one story act as a layer. init registers the background and foreground listeners, reads
 * the sound setting, adds a hidden skip prompt and calls start, which parses the act's subtitles
 * and adds the movie, the subtitle label and the sound loop. Each update turns the movie's current
 * frame into milliseconds; that time selects the subtitle cue and pulls the sound's timeline back
 * when it drifts. The movie ending or wrapping, a skip, or a movie that never loaded all reach
 * finish, which acts once and lets leadOn pick the next scene, with the hub as the fallback.
 * Background and foreground events pause and resume the movie, the sound and the updates together.
 */
#include "game/frontend/dzCutScene.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/settings/dzSettingsFile.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzCreditsScene.h"
#include "game/frontend/dzRunTrace.h"
#include "game/frontend/dzSceneChange.h"
#include "game/frontend/dzSceneInput.h"
#include "game/frontend/dzStartGame.h"
#include "game/ui/dzFittedMovie.h"
#include "game/ui/widgets/dzWidgetLook.h"
#include "platform/fmod/EventInstance.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Names of the custom events the layer listens for in init; they must match what the application
// posts when it leaves and re-enters the foreground.
constexpr const char* kBackgroundEvent = "event_app_did_enter_background";
constexpr const char* kForegroundEvent = "event_app_will_enter_foreground";
constexpr const char* kPromptFont = "fonts/TVL_gobly.fnt";
constexpr const char* kSubtitleFont = "fonts/TVL_subtitles.fnt";
constexpr const char* kDefaultsFile = "defaults.sav";
constexpr int kPromptZ = 344;
constexpr int kSubtitleZ = 999;
// The middle of the floor band (the lowest 96 points) that every act's movie keeps plain.
constexpr float kSubtitleY = 48.0f;
// The subtitle font is drawn at its own size: the visible 960 points less a margin.
constexpr unsigned kSubtitleLineWidth = 880;
constexpr float kFramesPerSecond = 60.0f;
constexpr int kCampaignHubMode = 1;

// Indexed by act number, with fields in dzCutSceneFiles order: subtitle file, movie file, sound
// event. Every read goes through validAct, so an act outside 0 to kLastAct never indexes the
// table.
const std::array<dzCutSceneFiles, 4> kActs = { {
    { "cutscenes/TVL_cutscenes_subtitles_act_one.srt",
        "cutscenes/TVL_cutscenes_act_one.lwfdata/TVL_cutscenes_act_one.lwf", "event:/CutScenes/cutSceneActOne" },
    { "cutscenes/TVL_cutscenes_subtitles_act_two.srt",
        "cutscenes/TVL_cutscenes_act_two.lwfdata/TVL_cutscenes_act_two.lwf", "event:/CutScenes/cutSceneActTwo" },
    { "cutscenes/TVL_cutscenes_subtitles_act_three.srt",
        "cutscenes/TVL_cutscenes_act_three.lwfdata/TVL_cutscenes_act_three.lwf",
        "event:/CutScenes/cutSceneActThree" },
    { "cutscenes/TVL_cutscenes_subtitles_act_four.srt",
        "cutscenes/TVL_cutscenes_act_four.lwfdata/TVL_cutscenes_act_four.lwf",
        "event:/CutScenes/cutSceneActFour" },
} };

// Inclusive range: for example, 0 and 3 pass, while -1 and 4 do not.
bool validAct(int32_t act)
{
    return act >= 0 && act <= dzCutScene::kLastAct;
}

// Sound is off only when both music and sound effects are off.
bool soundSetting()
{
    // With no defaults file, or with a key absent, sound counts as on. Only both keys stored as
    // false turn it off.
    const dzSettingsFile* defaults = dzSettingsManager::getInstance()->getFile(kDefaultsFile);
    if (!defaults) {
        return true;
    }
    return defaults->getBool("musicOn", true) || defaults->getBool("sfxOn", true);
}

bool backToHub()
{
    // A bad arena in the game setup is clamped to an existing hub arena 0 to 2. For example, 5
    // becomes 2 and -1 becomes 0.
    const int32_t arena = std::clamp(currentGameSetup.arena, 0, 2);
    return dzChangeScene(dzArenaSelectScene::create(arena, kCampaignHubMode, true), dzSceneTransition::Fade,
        dzCutScene::kHubFadeSeconds, "the hub");
}

} // namespace

// Two-phase construction: a failed init deletes the raw object, and otherwise the layer is
// autoreleased, so the caller must add or retain it.
dzCutScene* dzCutScene::create(int32_t act)
{
    auto* layer = new dzCutScene();
    if (!layer->init(act)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* dzCutScene::createScene(int32_t act)
{
    dzCutScene* layer = create(act);
    if (!layer) {
        return nullptr;
    }
    // The new scene holds the layer as a child from here on.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

dzCutSceneFiles dzCutScene::filesOf(int32_t act)
{
    // An invalid act gets all-empty paths, which start reads as no subtitles, no movie and no
    // sound.
    return validAct(act) ? kActs[static_cast<size_t>(act)] : dzCutSceneFiles {};
}

dzCutScene::~dzCutScene() = default;

bool dzCutScene::init(int32_t cutSceneAct)
{
    if (!engine::Layer::init()) {
        return false;
    }
    // The app-state listeners are added before start, so a background pause covers the whole act.
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kBackgroundEvent, [this](engine::EventCustom* event) { onEnterBackground(event); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kForegroundEvent, [this](engine::EventCustom* event) { onEnterForeground(event); }),
        this);
    act = cutSceneAct;
    // An invalid act is only logged. init still succeeds, and finish later finds no next scene and
    // returns to the hub.
    if (!validAct(act)) {
        engine::logMessage("cut-scene: there is no act %d; the hub comes back", act);
    }
    // Read once per act, so changing the setting during the act has no effect on it.
    soundEnabled = soundSetting();
    addSkipPrompt();
    start(filesOf(act));
    return true;
}

void dzCutScene::addSkipPrompt()
{
    // The prompt is created first, because its delayed action is the only place addInputListeners
    // is scheduled.
    engine::Label* prompt = dzCreateLabel(
        kPromptFont, dzLocalization::getInstance()->getText("press_enter_to_skip"), engine::TextHAlignment::CENTER);
    if (!prompt) {
        return;
    }
    const engine::Size& size = getContentSize();
    prompt->setName("skip_label");
    prompt->setTag(kSkipPromptTag);
    dzUseNearestFiltering(prompt);
    prompt->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centred horizontally, 5% of the height below the top edge. For example, a layer 640 high
    // puts it at y 608.
    prompt->setPosition(size.width / 2.0f, size.height - 0.05f * size.height);
    prompt->setScale(2.0f);
    // Starts fully transparent. onControl fades it in, and an opacity of exactly 255 is what
    // allows the confirm skip.
    prompt->setOpacity(0);
    // Controls and mouse releases are not listened for at all until kInputDelay (2 s) after the
    // prompt starts this action.
    prompt->runAction(engine::Sequence::create(engine::DelayTime::create(kInputDelay),
        engine::CallFunc::create([this] { addInputListeners(); }), nullptr));
    addChild(prompt, kPromptZ);
}

void dzCutScene::start(const dzCutSceneFiles& cutSceneFiles)
{
    files = cutSceneFiles;
    // An empty path skips the read. A file that parses to no cues leaves subtitlesActive false.
    subtitles = files.subtitlePath.empty()
        ? std::vector<dzSubtitle> {}
        : parseSubtitles(engine::readResourceText(files.subtitlePath));
    subtitleIndex = 0;
    // -1 means no cue has been shown yet, so the first cue sets the text when its start time
    // arrives.
    shownSubtitle = -1;
    subtitlesActive = !subtitles.empty();
    if (!subtitlesActive && validAct(act)) {
        engine::logMessage("cut-scene: '%s' has no cue; the act plays without subtitles", files.subtitlePath.c_str());
    }

    if (!files.moviePath.empty()) {
        // The movie goes in at z 0, below the prompt and the subtitle line.
        movie = dzAddFittedMovie(this, files.moviePath.c_str(), 0);
    }
    // With no movie, update returns at once and onEnterTransitionDidFinish finishes the act.
    if (!movie && validAct(act)) {
        engine::logMessage("cut-scene: the movie '%s' cannot be loaded; act %d leads on at once",
            files.moviePath.c_str(), act);
    }

    const engine::Size& size = getContentSize();
    subtitleLabel = dzCreateLabel(kSubtitleFont, "", engine::TextHAlignment::CENTER);
    if (subtitleLabel) {
        subtitleLabel->setMaxLineWidth(kSubtitleLineWidth);
        dzUseNearestFiltering(subtitleLabel);
        subtitleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // A black shadow offset 2 points right and 2 down.
        subtitleLabel->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2.0f, -2.0f), 1);
        subtitleLabel->setPosition(size.width / 2.0f, kSubtitleY);
        subtitleLabel->setColor(engine::Color3B(255, 255, 255));
        // Hidden when there are no cues. showSubtitles also hides it once the cues run out.
        subtitleLabel->setVisible(subtitlesActive);
        addChild(subtitleLabel, kSubtitleZ);
    }

    dzAudioManager* audio = dzAudioManager::getInstance();
    // Every named loop is stopped, including any still playing from the previous scene, before the
    // act's own loop starts.
    audio->stopAllLoops();
    soundInstance = nullptr;
    if (soundEnabled && !files.soundEvent.empty()) {
        audio->playLoop(files.soundEvent);
        // The instance comes from the manager by name. liveSound fetches it again before each use.
        soundInstance = audio->getLoop(files.soundEvent);
        if (!soundInstance) {
            engine::logMessage("cut-scene: the sound '%s' did not start; the movie keeps the time alone",
                files.soundEvent.c_str());
        }
    }
}

void dzCutScene::onEnter()
{
    engine::Layer::onEnter();
    // Updates run only while on stage; onExit and finish unschedule them.
    scheduleUpdate();
}

void dzCutScene::onEnterTransitionDidFinish()
{
    engine::Layer::onEnterTransitionDidFinish();
    // Without a movie there is no clock to end the act: it leads on once it
    // is on stage, so no scene change starts while a transition runs.
    if (!movie) {
        finish();
    }
}

void dzCutScene::onExit()
{
    engine::Layer::onExit();
    // Removes every listener registered with this layer as target, so neither input nor app events
    // reach it off stage.
    getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleUpdate();
}

// dt is unused because the movie's frame counter is the clock.
void dzCutScene::update(float /*dt*/)
{
    if (!movie) {
        return;
    }
    const LWF::Movie* root = movie->getLWF()->rootMovie;
    const int32_t frame = root->currentFrame;
    // The act ends when the frame reaches totalFrames, or when it falls below the previous frame
    // because the movie wrapped round.
    if (frame >= root->totalFrames || frame < lastFrame) {
        movie->setVisible(false);
        unscheduleUpdate();
        finish();
        return;
    }
    // For example, frame 90 gives 90 / 60 s = 1500 ms.
    const auto timeMs = static_cast<int32_t>(static_cast<float>(frame) / kFramesPerSecond * 1000.0f);
    showSubtitles(timeMs);
    resyncSound(timeMs);
    // Kept for the wrap check on the next frame.
    lastFrame = frame;
}

// Looks only at cue subtitleIndex. Its text is set once when its start is reached, and the index
// moves on when its end is reached. For example, with a cue at 1000–3000 ms, the text appears at
// 1000 ms and stays on screen until the next cue starts.
void dzCutScene::showSubtitles(int32_t timeMs)
{
    if (!subtitleLabel) {
        return;
    }
    if (!subtitlesActive) {
        if (subtitleLabel->isVisible()) {
            subtitleLabel->setVisible(false);
        }
        return;
    }
    // Safe to index here: subtitlesActive is true only while subtitleIndex is below
    // subtitles.size(), and it is recomputed on every advance.
    const dzSubtitle& cue = subtitles[static_cast<size_t>(subtitleIndex)];
    if (cue.startMs <= timeMs && shownSubtitle != subtitleIndex) {
        subtitleLabel->setString(dzLocalization::getInstance()->getText(cue.textKey));
        shownSubtitle = subtitleIndex;
    }
    // Passing the last cue clears subtitlesActive, so the label is hidden on the next frame.
    if (cue.endMs <= timeMs) {
        ++subtitleIndex;
        subtitlesActive = subtitleIndex < static_cast<int32_t>(subtitles.size());
    }
}

void dzCutScene::resyncSound(int32_t timeMs)
{
    // When sound is off, the act has finished, or the loop is gone, the movie keeps the time
    // alone.
    if (!liveSound()) {
        return;
    }
    int positionMs = 0;
    // If the position read fails, the sound is left alone this frame.
    if (soundInstance->getTimelinePosition(&positionMs) != FMOD::OK) {
        return;
    }
    // For example, with the movie at 5000 ms and the sound at 5400 ms, the 400 ms gap exceeds 300,
    // so the sound jumps to 5000. A sound at 5250 ms is left as it is.
    if (std::abs(timeMs - positionMs) > kResyncMs) {
        soundInstance->setTimelinePosition(timeMs);
    }
}

bool dzCutScene::liveSound()
{
    // The manager's loop, looked up again: an instance that was stopped is gone.
    soundInstance = soundEnabled && !finished ? dzAudioManager::getInstance()->getLoop(files.soundEvent) : nullptr;
    return soundInstance != nullptr;
}

void dzCutScene::addInputListeners()
{
    // Runs from the prompt's delayed action, not from init.
    dzListenForControlsAndMouseUp(this);
    dzRunTrace::note("takes_input", "act");
}

void dzCutScene::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    // Only releases count; press events are ignored.
    if (!input || input->pressed) {
        return;
    }
    // Without a prompt, any release skips at once.
    engine::Node* prompt = getChildByTag(kSkipPromptTag);
    if (!prompt) {
        finish();
        return;
    }
    // Once the prompt is fully shown, only a confirm release skips and other controls do nothing.
    if (prompt->getOpacity() == 255) {
        if (input->control == kDzControlConfirm) {
            finish();
        }
        return;
    }
    // Any running action here is the fade, since the delay action has already finished by the time
    // input arrives. Releases during the fade are ignored rather than restarting it.
    if (prompt->getNumberOfRunningActions() == 0) {
        prompt->runAction(engine::Sequence::create(engine::FadeTo::create(kPromptFadeSeconds, 255),
            engine::CallFunc::create([] { dzRunTrace::note("skip_prompt", "shown"); }), nullptr));
    }
}

// A mouse release skips without needing the prompt.
void dzCutScene::onMouseUp(engine::Event* /*event*/)
{
    finish();
}

void dzCutScene::finish()
{
    // finish can be reached from update, onControl, onMouseUp and onEnterTransitionDidFinish. This
    // guard makes only the first call act.
    if (finished) {
        return;
    }
    finished = true;
    dzAudioManager::getInstance()->stopAllLoops();
    soundInstance = nullptr;
    // From here, neither input nor app events reach the layer.
    getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleUpdate();
    // If nothing could be started, the hub is the fallback.
    if (!leadOn()) {
        backToHub();
    }
}

bool dzCutScene::leadOn()
{
    // The last act goes to the credits. If that scene change fails, finish falls back to the hub.
    if (act == kLastAct) {
        return dzChangeScene(dzCreditsScene::create(), dzSceneTransition::Fade, kCreditsFadeSeconds, "the credits");
    }
    if (!validAct(act)) {
        return false;
    }
    // Challenge 1 of the act's arena; a challenge missing from the table is logged there.
    if (!dzStartChallenge(act, 1)) {
        engine::logMessage("cut-scene: act %d has no challenge to lead to; the hub comes back", act);
        return false;
    }
    return true;
}

void dzCutScene::onEnterBackground(engine::EventCustom* /*event*/)
{
    // Repeated background events are ignored until a foreground event clears the flag.
    if (backgroundPaused) {
        return;
    }
    backgroundPaused = true;
    if (liveSound()) {
        soundInstance->setPaused(true);
    }
    if (movie) {
        movie->pause();
    }
    // Stopping updates freezes the frame clock, so no cue or resync runs while paused.
    unscheduleUpdate();
}

void dzCutScene::onEnterForeground(engine::EventCustom* /*event*/)
{
    if (!backgroundPaused) {
        return;
    }
    backgroundPaused = false;
    if (liveSound()) {
        soundInstance->setPaused(false);
    }
    if (movie) {
        movie->resume();
    }
    // A finished act stays unscheduled after returning to the foreground.
    if (!finished) {
        scheduleUpdate();
    }
}
