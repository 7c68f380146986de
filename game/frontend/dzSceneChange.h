#pragma once

namespace engine {
class Node;
class Scene;
}

// How the front end's scenes hand over to each other.
enum class dzSceneTransition {
    Fade, // through black
    CrossFade,
    SlideInFromTop,
    SlideInFromBottom,
};

// Builds a new scene with the layer as its only child and hands it to the
// director through the transition of `seconds`. A null layer (one that could
// not be made) changes nothing: false, with a log line naming `what`.
bool dzChangeScene(engine::Node* layer, dzSceneTransition transition, float seconds, const char* what);

// The same for a scene made whole (the round's): false (logged) for null.
bool dzShowScene(engine::Scene* scene, dzSceneTransition transition, float seconds, const char* what);

// The main-menu scene through the transition; false (logged) when it cannot be made.
bool dzShowMainMenu(dzSceneTransition transition, float seconds);
