/*
 * Decorates the hub's map and runs the arena locks. buildMapDecorations plants two woods, each
 * tree holding a prebuilt sway loop that starts after a delay that grows with its x. It then adds
 * each kProps entry with a looping, randomly delayed or sea-monster action built from the
 * animation registry. showArenaLock reads an arena's state: state 2 draws no lock, state 1 draws
 * the lock and plays the unlock, and any other state keeps the lock and the button disabled.
 * During an unlock the map returns to its full view, the ribbon appears, input goes off, the save
 * stores 2 and the lock animates. onUnlockFinished then removes the lock and calls
 * releaseUnlockInput, whose unlockRunning flag the scene's transition, exit and destructor also
 * check.
 */
#include "game/frontend/dzArenaSelectScene.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzRandom.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArenaButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <cmath>
#include <string>

// The map's props and the arena locks. Every sprite here is a frame of the
// hub's sheet, so the map draws in few batches whatever the z-orders.

namespace {

// z 401 puts the locks above the overlays and selector at 400.
constexpr int32_t kLockZ = 401;
constexpr int32_t kRibbonZ = 1;
// Every sway cycle waits this long before playing the sway once.
constexpr float kSwayPause = 5.0f;
// When the lock animation is missing, the unlock waits 47 / 15 ≈ 3.13 s instead.
constexpr float kLockFrames = 47.0f;
constexpr float kLockFrameSeconds = 1.0f / 15.0f;
constexpr const char* kUnlockSound = "event:/Interface/arenaUnlock";
constexpr const char* kLockAnimation = "TVL_levelselect_lock";

// Map-space positions. Each tree's z is 200 - y and its sway start comes from its x, so the order
// of the list does not affect drawing.
const engine::Vec2 kWesternTrees[] = {
    { -153, 84 }, { -175, 76 }, { -179, 86 }, { -194, 92 }, { -284, 101 }, { -208, 97 }, { -262, 88 }, { -254, 87 },
    { -150, 87 }, { -248, 86 }, { -163, 84 }, { -217, 77 }, { -157, 75 }, { -212, 69 }, { -133, 68 }, { -281, 66 },
    { -247, 64 }, { -157, 63 }, { -203, 61 }, { -139, 59 }, { -160, 51 }, { -132, 50 }, { -169, 48 }, { -170, 46 },
    { -267, 44 }, { -150, 41 }, { -207, 38 }, { -282, 35 }, { -286, 31 }, { -262, 26 }, { -249, 20 }, { -247, 18 },
    { -254, 11 }, { -260, -1 }, { -146, -11 }, { -149, -31 }, { -178, -38 }, { -167, -38 }, { -204, -42 }, { -175, -45 },
    { -279, -47 }, { -213, -48 }, { -213, -49 }, { -218, -50 }, { -272, -52 }, { -222, -53 }, { -152, -53 }, { -283, -54 },
    { -221, -54 }, { -155, -56 }, { -253, -57 }, { -223, -59 }, { -166, -63 }, { -270, -64 }, { -248, -64 }, { -220, -67 },
    { -214, -68 }, { -170, -69 }, { -195, -71 }, { -174, -75 }, { -224, -77 }, { -284, -79 }, { -235, -79 }, { -204, -80 },
    { -282, -82 }, { -281, -83 }, { -247, -83 }, { -167, -85 }, { -171, -86 }, { -238, -90 }, { -182, -91 }, { -197, -93 },
    { -262, -94 }, { -264, -95 }, { -134, -97 }, { -243, -98 }, { -215, -98 }, { -137, -98 }, { -231, -105 }, { -132, -109 },
    { -211, -111 }, { -251, -113 }, { -184, -119 }, { -139, -120 }, { -223, -121 }, { -269, -122 }, { -133, -123 }, { -141, -127 },
    { -270, -131 }, { -254, -131 }, { -155, -132 }, { -250, -133 }, { -283, -134 }, { -164, -134 }, { -244, -137 }, { -280, -138 },
    { -285, -139 }, { -186, -139 }, { -157, -140 }, { -250, -144 }, { -160, -145 }, { -282, -9 }, { -240, -42 },
};
const engine::Vec2 kEasternTrees[] = {
    { 50, -68 }, { 91, -85 }, { 78, -31 }, { 100, 162 }, { 144, 157 }, { 119, 155 }, { 129, 153 }, { 95, 149 },
    { 166, 142 }, { 57, 139 }, { 55, 136 }, { 176, 133 }, { 89, 128 }, { 93, 123 }, { 86, 118 }, { 180, 100 },
    { 120, 96 }, { 98, 95 }, { 102, 82 }, { 177, 81 }, { 118, 74 }, { 72, 63 }, { 59, 54 }, { 98, 51 },
    { 61, -52 }, { 93, -59 }, { 67, -84 }, { 126, -96 }, { 120, -102 }, { 169, -118 }, { 114, -119 }, { 66, -152 },
    { 137, 166 }, { 121, 166 },
};

// One kind of tree: its positions, frame, sway animation and start offset.
struct Woods {
    const engine::Vec2* trees;
    size_t count;
    const char* frame;
    const char* sway;
    // Added to the x-dependent start, so the wave rolls on from the west into the east.
    float startOffset;
};

// Loop repeats the animation. WaitThenPlay waits, then plays, forever. SeaMonster plays the idle
// animation five times, then the main one, forever.
enum class PropAction { Loop, WaitThenPlay, SeaMonster };

// alias switches the sprite to nearest filtering; flipped mirrors it with scale x -1.
struct Prop {
    const char* frame;
    const char* animation;
    engine::Vec2 position;
    PropAction action;
    // The wait's draw: (dzRandom % waitSpread + waitBase) / 100 s.
    int waitSpread;
    int waitBase;
    bool alias;
    bool flipped;
};

constexpr PropAction kLoop = PropAction::Loop;
constexpr PropAction kWait = PropAction::WaitThenPlay;

// Each row gives the first frame shown, the registry animation, the map position, the action kind,
// the wait spread and base in hundredths of a second, nearest filtering and mirroring. Every row
// is added at z 0.
const Prop kProps[] = {
    { "TVL_levelselect_arena2_fish01.png", "TVL_menu_arena_select_arena_2_fish", { 7, -124 }, kWait, 301, 300, true, false },
    { "TVL_levelselect_shop_anim_01.png", "TVL_menu_arena_select_shop_anim", { -98, 61 }, kLoop, 0, 0, true, false },
    { "TVL_arena2_gate_wink_01.png", "TVL_menu_arena_select_gate_wink", { 76, 4 }, kWait, 201, 500, true, false },
    { "TVL_levelselect_arenacircus_01.png", "TVL_menu_arnea_select_arena_2", { -23, 4 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_arena3_animation_01.png", "TVL_menu_arena_select_arena_3", { 184, -13 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level1_flag_01.png", "TVL_menu_arena_select_flag_a", { -143, -22 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level1_flag_01.png", "TVL_menu_arena_select_flag_a", { -217, -9 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level1_flag_01.png", "TVL_menu_arena_select_flag_a", { -185, 69 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level1_flag_01.png", "TVL_menu_arena_select_flag_a", { -161, 72 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { 117, 14 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { 41.5f, 70 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { 97, 101 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { 123.5f, 96 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { 99.5f, 88 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { -71.5f, 56 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_level2_flag_01.png", "TVL_menu_arena_select_flag_b", { -129.5f, 60 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_pool_bubble1_01.png", "TVL_menu_arena_select_pool_bubble_a", { -71, -120 }, kWait, 101, 100, false, false },
    { "TVL_levelselect_pool_bubble2_01.png", "TVL_menu_arena_select_pool_bubble_b", { -88, -41 }, kWait, 101, 100, false, false },
    { "TVL_levelselect_pool_bubble2_01.png", "TVL_menu_arena_select_pool_bubble_b", { -122, -40 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_pool_bubble2_01.png", "TVL_menu_arena_select_pool_bubble_b", { -66, -97 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_pool_bubble2_01.png", "TVL_menu_arena_select_pool_bubble_b", { -145, 128 }, kLoop, 0, 0, false, false },
    { "TVL_levelselect_seagull1_01.png", "TVL_menu_arena_select_seagul_a", { 164, -64 }, kWait, 101, 0, false, true },
    { "TVL_levelselect_seagull2_01.png", "TVL_menu_arena_select_seagul_a", { 171, -75 }, kWait, 101, 0, false, false },
    { "TVL_levelselect_seagull3_01.png", "TVL_menu_arena_select_seagul_c", { 154, -83 }, kWait, 101, 0, false, false },
    { "TVL_levelselect_seagull2_01.png", "TVL_menu_arena_select_seagul_a", { 119, -45 }, kWait, 101, 0, false, false },
    { "TVL_levelselect_seagull1_01.png", "TVL_menu_arena_select_seagul_a", { 121, -7 }, kWait, 101, 0, false, true },
    { "TVL_levelselect_seagull3_01.png", "TVL_menu_arena_select_seagul_c", { 208, 74 }, kWait, 101, 0, false, false },
    { "TVL_levelselect_seagull2_01.png", "TVL_menu_arena_select_seagul_b", { 213, 67 }, kWait, 101, 0, false, true },
    { "TVL_levelselect_seamonster_01.png", "TVL_menu_arena_select_seamonster", { 217, 30 }, PropAction::SeaMonster, 0, 0, false, false },
    { "TVL_levelselect_train_21.png", "TVL_menu_arena_select_train", { 169, 116.5f }, kWait, 401, 500, false, false },
    { "TVL_menu_levelselect_sign_shop_01.png", "TVL_menu_arena_select_shop_sign", { -103, 84 }, kLoop, 0, 0, false, false },
};

// Between two plays of the main sea-monster animation, the idle animation runs this many times.
constexpr const char* kSeaMonsterIdle = "TVL_menu_arena_select_seamonster_idle";
constexpr int kSeaMonsterIdleRepeats = 5;

// The registry's animation, null (logged by the registry) when it has none:
// the sprite then keeps its first frame.
engine::Animate* animateOf(const char* name)
{
    // A fresh Animate is made on each call, so two actions never share one.
    engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(name);
    return animation ? engine::Animate::create(animation) : nullptr;
}

// The prop's endless action, null when an animation of it is missing.
engine::Action* propAction(const Prop& prop)
{
    // A missing main animation leaves the prop on its first frame.
    engine::Animate* play = animateOf(prop.animation);
    if (!play) {
        return nullptr;
    }
    switch (prop.action) {
    case PropAction::Loop:
        return engine::RepeatForever::create(play);
    case PropAction::WaitThenPlay: {
        // The wait is drawn once per prop and then reused every cycle. A seagull (101, 0) waits 0
        // to 1.00 s; the train (401, 500) waits 5.00 to 9.00 s. Only WaitThenPlay rows reach this
        // modulo, and every one of them has a non-zero spread.
        const float wait = static_cast<float>(dzRandom::next() % prop.waitSpread + prop.waitBase) / 100.0f;
        return engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(wait), play, nullptr));
    }
    case PropAction::SeaMonster: {
        // The sea monster needs both animations; if either is missing it stays still.
        engine::Animate* idle = animateOf(kSeaMonsterIdle);
        if (!idle) {
            return nullptr;
        }
        return engine::RepeatForever::create(
            engine::Sequence::create(engine::Repeat::create(idle, kSeaMonsterIdleRepeats), play, nullptr));
    }
    }
    // Reached only by a value outside the three enum cases.
    return nullptr;
}

// The sway loop of a tree: every cycle waits, then sways once. Built while
// the map is built and kept as the tree's user object until the tree's wave
// reaches it, so starting it later allocates nothing in a steady frame.
engine::Action* swayLoop(engine::Animation* sway)
{
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kSwayPause), engine::Animate::create(sway), nullptr));
}

// A node whose user object is not an Action does nothing, so a second call is harmless. The retain
// keeps the loop alive while the user object lets go of it; runAction then holds it, and release
// balances the retain.
void startSway(engine::Node* tree)
{
    if (auto* loop = dynamic_cast<engine::Action*>(tree->getUserObject())) {
        loop->retain();
        tree->setUserObject(nullptr);
        tree->runAction(loop);
        loop->release();
    }
}

// Every tree in a wood uses one frame, so a missing frame leaves out the rest of that wood.
void plantWoods(engine::Node* map, const Woods& woods)
{
    // Looked up once, so a missing sway is logged once and the woods stand still.
    engine::Animation* sway = dzAnimationRegistry::getInstance()->getAnimation(woods.sway);
    for (size_t i = 0; i < woods.count; ++i) {
        const engine::Vec2& p = woods.trees[i];
        engine::Sprite* tree = engine::Sprite::createWithSpriteFrameName(woods.frame);
        if (!tree) {
            engine::logMessage("dzArenaSelectScene: no tree frame '%s'; the woods are left out", woods.frame);
            return;
        }
        if (sway) {
            tree->setUserObject(swayLoop(sway));
            // Delay = x / 480 * 5 + offset. Western x -153 gives 3.41 s; the widest western x,
            // -286, gives 2.02 s and the eastmost, -132, gives 3.63 s. Eastern x 50 gives 4.52 s,
            // so every eastern tree starts after every western one.
            tree->runAction(engine::Sequence::create(engine::DelayTime::create(p.x / 480.0f * 5.0f + woods.startOffset),
                engine::CallFuncN::create(&startSway), nullptr));
        }
        // z examples: y 84 gives 116 and y -145 gives 345.
        tree->setPosition(p);
        dzUseNearestFiltering(tree);
        // Lower trees stand in front.
        map->addChild(tree, static_cast<int32_t>(200.0f - p.y));
    }
}

// Returns null without the ribbon frame. A missing label still leaves a bare ribbon.
engine::Sprite* createRibbon()
{
    engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("TVL_menu_ribbon.png");
    if (!ribbon) {
        engine::logMessage("dzArenaSelectScene: no sprite frame 'TVL_menu_ribbon.png'; no new-offer ribbon");
        return nullptr;
    }
    dzUseNearestFiltering(ribbon);
    ribbon->setPosition(-108.0f, 29.0f);
    engine::Label* label = dzCreateLabel(
        "fonts/TVL_gobly.fnt", dzLocalization::getInstance()->getText("new_offer_ribbon"), engine::TextHAlignment::CENTER);
    if (label) {
        label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        dzUseNearestFiltering(label);
        dzSetButtonLabelLook(label, false);
        // The label is placed in the ribbon's own coordinates: x 55, halfway up its height.
        label->setPosition(55.0f, ribbon->getContentSize().height / 2.0f);
        ribbon->addChild(label);
    }
    return ribbon;
}

} // namespace

// The western wood is planted before the eastern one, then the props. A missing prop frame skips
// only that prop.
void dzArenaSelectScene::buildMapDecorations()
{
    plantWoods(mapNode, { kWesternTrees, std::size(kWesternTrees), "TVL_levelselect_tree2_01.png",
                            "TVL_menu_arena_select_tree_b", 5.0f });
    plantWoods(mapNode, { kEasternTrees, std::size(kEasternTrees), "TVL_levelselect_tree_01.png",
                            "TVL_menu_arena_select_tree_a", 4.0f });
    for (const Prop& prop : kProps) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(prop.frame);
        if (!sprite) {
            engine::logMessage("dzArenaSelectScene: no prop frame '%s'; the prop is left out", prop.frame);
            continue;
        }
        // With no action, the prop keeps its first frame.
        if (engine::Action* action = propAction(prop)) {
            sprite->runAction(action);
        }
        sprite->setPosition(prop.position);
        if (prop.alias) {
            dzUseNearestFiltering(sprite);
        }
        if (prop.flipped) {
            sprite->setScaleX(-1.0f);
        }
        mapNode->addChild(sprite, 0);
    }
}

// Returns early for state 2, and for arenas outside 1 and 2, which are the only ones with a lock
// slot and position. Any other state disables the button. An existing lock stops a repeat call
// from drawing a second one.
void dzArenaSelectScene::showArenaLock(dzArenaButton* button, int arena)
{
    const int state = dzGmChallengeManager::getArenaState(arena);
    if (state == 2 || arena < 1 || arena > 2) {
        return;
    }
    button->setDisabled(true);
    engine::Sprite*& lock = arenaLocks[static_cast<size_t>(arena - 1)];
    if (lock) {
        return;
    }
    // A missing frame gives an empty sprite, so the unlock sequence still has a node to run on.
    lock = engine::Sprite::createWithSpriteFrameName("TVL_menu_lock0001.png");
    if (!lock) {
        engine::logMessage("dzArenaSelectScene: no sprite frame 'TVL_menu_lock0001.png'; the lock is not drawn");
        lock = engine::Sprite::create();
    }
    lock->setPosition(arena == 1 ? engine::Vec2(78.0f, 34.0f) : engine::Vec2(168.0f, -42.0f));
    mapNode->addChild(lock, kLockZ);
    // Only state 1 goes on to play the unlock; other states keep the lock and the button stays
    // disabled.
    if (state != 1) {
        return;
    }

    // The unlock plays on the map view.
    zoomOut();
    // With one screen open, onBack pops it (its own zoomOut is then a no-op); with more, only the
    // top screen goes.
    if (menuSceneController.count() > 0) {
        onBack();
    }
    // The ribbon is made once; onShopActivated fades it and clears the field.
    if (!newOfferRibbon) {
        newOfferRibbon = createRibbon();
        if (newOfferRibbon) {
            mapNode->addChild(newOfferRibbon, kRibbonZ);
        }
    }
    // Input stays off for the whole unlock. unlockRunning lets releaseUnlockInput, and the
    // transition hook that disables input again, tell that an unlock is in progress.
    getEventDispatcher()->setEnabled(false);
    unlockRunning = true;
    if (dzSettingsFile* save = dzSettingsManager::getInstance()->getFile("save.sav")) {
        // Storing 2 means the next build of the hub shows this arena without a lock.
        save->setInt(dzGmChallengeManager::arenaName(arena), 2, true);
    }
    dzAudioManager::getInstance()->playEvent(kUnlockSound);

    engine::FiniteTimeAction* open = animateOf(kLockAnimation);
    if (!open) {
        engine::logMessage("dzArenaSelectScene: the lock of arena %d opens without its animation", arena);
        open = engine::DelayTime::create(kLockFrames * kLockFrameSeconds);
    }
    // The lambda captures a copy of the pointer, not the arenaLocks slot that onUnlockFinished
    // clears.
    engine::Sprite* opening = lock;
    opening->runAction(engine::Sequence::create(open,
        engine::CallFunc::create([this, opening, button] { onUnlockFinished(opening, button); }), nullptr));
}

void dzArenaSelectScene::onUnlockFinished(engine::Node* lock, dzArenaButton* button)
{
    // The slot is cleared before removal, so a later showArenaLock for this arena is not blocked
    // by a stale pointer.
    for (engine::Sprite*& kept : arenaLocks) {
        if (kept == lock) {
            kept = nullptr;
        }
    }
    lock->removeFromParent();
    releaseUnlockInput();
    button->setDisabled(false);
    // The menu highlight moves onto the unlocked arena's button.
    menu->selectItem(button);
}

// The flag check means onExit and the destructor can call this with no unlock running and nothing
// changes.
void dzArenaSelectScene::releaseUnlockInput()
{
    if (unlockRunning) {
        unlockRunning = false;
        getEventDispatcher()->setEnabled(true);
    }
}
