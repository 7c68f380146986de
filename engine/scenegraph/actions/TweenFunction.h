#pragma once

namespace engine {

// Easing curves over the progress t (0 to 1), in single precision. Each maps 0
// to 0 and 1 to 1; the elastic curves leave [0, 1] in between.

// powf(t, rate).
float tweenEaseIn(float t, float rate);
// powf(t, 1 / rate).
float tweenEaseOut(float t, float rate);
// Ease in over the first half, ease out over the second.
float tweenEaseInOut(float t, float rate);
float tweenSineIn(float t);
float tweenSineOut(float t);
// Swings below 0 before rising to 1; period in units of t.
float tweenElasticIn(float t, float period);
// Overshoots 1 and swings back; period in units of t.
float tweenElasticOut(float t, float period);

} // namespace engine
