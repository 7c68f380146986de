/*
 * Slide transitions: each scene gets its own eased move of one window side less half a point, and
 * the in scene starts that far off screen. The out scene's sequence calls finish when its move
 * ends. The variants differ only in direction and in which scene is drawn on top.
 */
#include "engine/scenegraph/transitions/TransitionSlideInL.h"

#include "engine/director/Director.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Sequence.h"

namespace engine {

namespace {

// The slide stops half a point short of the window's size, so no seam shows.
constexpr float kAdjustFactor = 0.5f;

Size slideDistance()
{
    const Size& size = Director::getInstance()->getWinSize();
    // For a 480 x 320 window, the moves are 479.5 and 319.5 points.
    return Size(size.width - kAdjustFactor, size.height - kAdjustFactor);
}

} // namespace

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene)
{
    auto* transition = new TransitionSlideInL();
    return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

void TransitionSlideInL::onEnter()
{
    TransitionScene::onEnter();
    initScenes();
    // action() is called once per scene, so each scene runs its own action instance; both last
    // _duration, so they end together.
    ActionInterval* in = easeActionWithAction(action());
    auto* out = Sequence::create(easeActionWithAction(action()), CallFunc::create([this] { finish(); }), nullptr);
    _inScene->runAction(in);
    _outScene->runAction(out);
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action)
{
    return EaseOut::create(action, 2.0f);
}

void TransitionSlideInL::sceneOrder()
{
    _isInSceneOnTop = false;
}

ActionInterval* TransitionSlideInL::action()
{
    return MoveBy::create(_duration, Vec2(slideDistance().width, 0));
}

void TransitionSlideInL::initScenes()
{
    // Example: at a width of 479.5, the in scene starts at x -479.5 and ends at 0, while the out
    // scene ends at 479.5.
    _inScene->setPosition(Vec2(-slideDistance().width, 0));
}

TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* scene)
{
    auto* transition = new TransitionSlideInB();
    return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

void TransitionSlideInB::sceneOrder()
{
    // Keeps the base order: the in scene is drawn on top.
    TransitionScene::sceneOrder();
}

ActionInterval* TransitionSlideInB::action()
{
    return MoveBy::create(_duration, Vec2(0, slideDistance().height));
}

void TransitionSlideInB::initScenes()
{
    _inScene->setPosition(Vec2(0, -slideDistance().height));
}

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene)
{
    auto* transition = new TransitionSlideInT();
    return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

ActionInterval* TransitionSlideInT::action()
{
    return MoveBy::create(_duration, Vec2(0, -slideDistance().height));
}

void TransitionSlideInT::initScenes()
{
    _inScene->setPosition(Vec2(0, slideDistance().height));
}

} // namespace engine
