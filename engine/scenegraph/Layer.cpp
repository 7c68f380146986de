/*
 * Implements a window-sized node that creates, registers and owns its own event listeners. Each
 * enable setter keeps a flag and a retained listener together. Enabling creates a listener whose
 * callbacks forward to the layer's virtual handlers and registers it at scene-graph priority for
 * this layer. Disabling or destruction unregisters and releases it through dropListener. The touch
 * listener's kind follows the mode, so changing the mode or swallowing rebuilds it. Every handler
 * here is empty except onTouchBegan.
 */
#include "engine/scenegraph/Layer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/foundation/String.h"

namespace engine {

Layer::Layer()
{
    // Because the anchor is ignored for positioning, the position places the lower-left corner,
    // while the centre anchor is where scale and rotation act.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer()
{
    // Each handler lambda captures this, so all three listeners are unregistered before the layer
    // goes.
    dropListener(_touchListener);
    dropListener(_keyboardListener);
    dropListener(_accelerationListener);
}

std::string Layer::getDescription() const
{
    return StringUtils::format("<Layer | Tag = %d>", _tag);
}

bool Layer::init()
{
    // The size is taken once, here at init.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::dropListener(EventListener* listener)
{
    if (!listener) {
        return;
    }
    // This release matches the retain taken when the listener was registered.
    _eventDispatcher->removeEventListener(listener);
    listener->release();
}

// Touch

bool Layer::legacyTouchBegan(Touch*, Event*)
{
    // These legacy hooks are not connected to any listener in this file.
    return false;
}

void Layer::legacyTouchMoved(Touch*, Event*) { }
void Layer::legacyTouchEnded(Touch*, Event*) { }
void Layer::legacyTouchCancelled(Touch*, Event*) { }
void Layer::legacyTouchesBegan(const std::vector<Touch*>&, Event*) { }
void Layer::legacyTouchesMoved(const std::vector<Touch*>&, Event*) { }
void Layer::legacyTouchesEnded(const std::vector<Touch*>&, Event*) { }
void Layer::legacyTouchesCancelled(const std::vector<Touch*>&, Event*) { }

bool Layer::onTouchBegan(Touch*, Event*)
{
    // Returning true claims the touch, so the one-by-one listener keeps delivering that touch's
    // moved, ended and cancelled events to this layer.
    return true;
}

void Layer::onTouchMoved(Touch*, Event*) { }
void Layer::onTouchEnded(Touch*, Event*) { }
void Layer::onTouchCancelled(Touch*, Event*) { }
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) { }
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) { }
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) { }
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) { }
void Layer::registerWithTouchDispatcher() { }

void Layer::setTouchEnabled(bool enabled)
{
    // Setting the same value does nothing, so setTouchMode and setSwallowsTouches switch off and
    // on to rebuild the listener.
    if (_touchEnabled == enabled) {
        return;
    }
    _touchEnabled = enabled;
    if (!enabled) {
        dropListener(_touchListener);
        _touchListener = nullptr;
        return;
    }
    if (_touchListener) {
        return;
    }
    EventListener* listener = nullptr;
    if (_touchMode == TOUCH_MODE_ONE_BY_ONE) {
        auto* oneByOne = EventListenerTouchOneByOne::create();
        if (oneByOne) {
            // Swallowing is applied only to the one-by-one listener; the all-at-once listener gets
            // no such setting here.
            oneByOne->setSwallowTouches(_swallowsTouches);
            oneByOne->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
            oneByOne->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
            oneByOne->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
            oneByOne->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        }
        listener = oneByOne;
    } else {
        auto* allAtOnce = EventListenerTouchAllAtOnce::create();
        if (allAtOnce) {
            allAtOnce->onTouchesBegan
                = [this](const std::vector<Touch*>& touches, Event* event) { onTouchesBegan(touches, event); };
            allAtOnce->onTouchesMoved
                = [this](const std::vector<Touch*>& touches, Event* event) { onTouchesMoved(touches, event); };
            allAtOnce->onTouchesEnded
                = [this](const std::vector<Touch*>& touches, Event* event) { onTouchesEnded(touches, event); };
            allAtOnce->onTouchesCancelled
                = [this](const std::vector<Touch*>& touches, Event* event) { onTouchesCancelled(touches, event); };
        }
        listener = allAtOnce;
    }
    // If the listener cannot be created, nothing is registered and no reference is held.
    if (!listener) {
        return;
    }
    // Retained so the layer keeps it until dropListener releases it.
    listener->retain();
    _touchListener = listener;
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setTouchMode(int mode)
{
    if (_touchMode == mode) {
        return;
    }
    _touchMode = mode;
    if (_touchEnabled) {
        // Switching off first drops the old listener and clears the flag. That lets the following
        // enable pass the early returns and build a listener for the new mode.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallowsTouches)
{
    if (_swallowsTouches == swallowsTouches) {
        return;
    }
    _swallowsTouches = swallowsTouches;
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

// Accelerometer

void Layer::didAccelerate(Acceleration*) { }
void Layer::onAcceleration(Acceleration*, Event*) { }
void Layer::setAccelerometerInterval(double) { }

void Layer::setAccelerometerEnabled(bool enabled)
{
    if (_accelerometerEnabled == enabled) {
        return;
    }
    _accelerometerEnabled = enabled;
    // Any change drops the current listener, and only an enable creates a fresh one.
    dropListener(_accelerationListener);
    _accelerationListener = nullptr;
    if (!enabled) {
        return;
    }
    _accelerationListener = EventListenerAcceleration::create(
        [this](Acceleration* acceleration, Event* event) { onAcceleration(acceleration, event); });
    if (_accelerationListener) {
        _accelerationListener->retain();
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_accelerationListener, this);
    }
}

// Keyboard

void Layer::keyPressed(int) { }
void Layer::keyReleased(int) { }
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) { }
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) { }
void Layer::keyBackClicked() { }
void Layer::keyMenuClicked() { }

void Layer::setKeyboardEnabled(bool enabled)
{
    if (_keyboardEnabled == enabled) {
        return;
    }
    _keyboardEnabled = enabled;
    // The same pattern as the accelerometer: drop, then recreate only when enabling.
    dropListener(_keyboardListener);
    _keyboardListener = nullptr;
    if (!enabled) {
        return;
    }
    _keyboardListener = EventListenerKeyboard::create();
    if (!_keyboardListener) {
        return;
    }
    // Only key presses and releases are forwarded. keyPressed, keyReleased, keyBackClicked and
    // keyMenuClicked are not called from here.
    _keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* event) { onKeyPressed(key, event); };
    _keyboardListener->onKeyReleased
        = [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); };
    _keyboardListener->retain();
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
}

} // namespace engine
