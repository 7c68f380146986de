#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/scenegraph/Node.h"

#include <string>
#include <vector>

namespace engine {

class Event;
class EventListener;
class EventListenerAcceleration;
class EventListenerKeyboard;
class Touch;
struct Acceleration;

// A node the size of the window whose position names its lower-left corner and
// which scales and rotates about its centre. It can register its own touch,
// keyboard and accelerometer listeners (scene-graph priority); none is
// registered unless enabled, and the callbacks do nothing here.
//
// The layer retains the listeners it registered and drops them when disabled
// or destroyed. Main thread only.
class Layer : public Node {
public:
    // 0: all touches at once; 1: one by one.
    static constexpr int TOUCH_MODE_ALL_AT_ONCE = 0;
    static constexpr int TOUCH_MODE_ONE_BY_ONE = 1;

    ~Layer() override;

    // "<Layer | Tag = %d>".
    std::string getDescription() const override;
    // Content size = the Director's window size; true.
    bool init() override;

    virtual bool legacyTouchBegan(Touch* touch, Event* event);
    virtual void legacyTouchMoved(Touch* touch, Event* event);
    virtual void legacyTouchEnded(Touch* touch, Event* event);
    virtual void legacyTouchCancelled(Touch* touch, Event* event);
    virtual void legacyTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void legacyTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void legacyTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void legacyTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

    // Claims every touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

    virtual void didAccelerate(Acceleration* acceleration);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    virtual void registerWithTouchDispatcher();

    // Re-creates the touch listener when touch is enabled.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallowsTouches);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }

    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    // Does nothing on this platform.
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual void keyPressed(int keyCode);
    virtual void keyReleased(int keyCode);
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);
    virtual bool isKeypadEnabled() const { return _keyboardEnabled; }
    virtual void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    virtual void keyBackClicked();
    virtual void keyMenuClicked();

    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled);

protected:
    Layer();

private:
    // Unregisters and releases a listener this layer registered (null: nothing).
    void dropListener(EventListener* listener);

    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keyboardEnabled = false;
    EventListener* _touchListener = nullptr;
    EventListenerKeyboard* _keyboardListener = nullptr;
    EventListenerAcceleration* _accelerationListener = nullptr;
    int _touchMode = TOUCH_MODE_ALL_AT_ONCE;
    bool _swallowsTouches = true;
};

} // namespace engine
