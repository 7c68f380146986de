#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"

namespace engine {

// Wraps an interval action (retained) and reshapes its progress: it lasts the
// inner duration, keeps its own elapsed time and passes its curve's value of
// t to the inner action's update(). The inner action's own step() is never
// called. Starting and stopping it starts and stops the inner action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    // action must not be null; false (logged) when it is.
    bool initWithAction(ActionInterval* action);

    virtual ActionInterval* getInnerAction() const { return _inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes t unchanged; the kinds pass their curve's value.
    void update(float t) override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    ActionEase() = default;

    ActionInterval* _inner = nullptr;
};

// An easing with a rate (the power of the curve).
class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);

    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    EaseRateAction() = default;

    float _rate = 0.0f;
};

// tweenEaseIn; reverse: an EaseIn of rate 1 / rate over the inner reverse.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    void update(float t) override;
    EaseIn* clone() const override;
    EaseIn* reverse() const override;

protected:
    EaseIn() = default;
};

// tweenEaseOut; reverse: an EaseOut of rate 1 / rate over the inner reverse.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    void update(float t) override;
    EaseOut* clone() const override;
    EaseOut* reverse() const override;

protected:
    EaseOut() = default;
};

// tweenEaseInOut; reverse: the same rate over the inner reverse.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

    void update(float t) override;
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    EaseInOut() = default;
};

// tweenSineIn; reverse: an EaseSineOut over the inner reverse.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

    void update(float t) override;
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineIn() = default;
};

// tweenSineOut; reverse: an EaseSineIn over the inner reverse.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

    void update(float t) override;
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineOut() = default;
};

// An easing with a period (in units of t; the game passes 0.7).
class EaseElastic : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float period);

    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

protected:
    EaseElastic() = default;

    float _period = 0.0f;
};

// tweenElasticIn; reverse: an EaseElasticOut of the same period.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period);

    void update(float t) override;
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticIn() = default;
};

// tweenElasticOut; reverse: an EaseElasticIn of the same period.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period);

    void update(float t) override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticOut() = default;
};

} // namespace engine
