/*
 * Keeps a stack of retained menu screens and keeps only the top one attached to the parent node.
 * push checks with canPush, retains the screen, detaches the old top and attaches the new one.
 * replace and pop release the top before attaching the next, while clear and the destructor
 * release every screen. Each vector entry matches one retain, so removing an entry must be paired
 * with a release.
 */
#include "game/ui/dzMenuSceneController.h"

#include "engine/foundation/Log.h"
#include "game/ui/dzMenuScene.h"

#include <algorithm>

dzMenuSceneController::~dzMenuSceneController()
{
    for (dzMenuScene* scene : scenes) {
        scene->release();
    }
}

void dzMenuSceneController::init(engine::Node* host, int32_t z)
{
    parent = host;
    zOrder = z;
}

bool dzMenuSceneController::canPush(dzMenuScene* scene) const
{
    if (!scene || !parent) {
        engine::logMessage("dzMenuSceneController: push of screen %p refused (parent %p)",
            static_cast<void*>(scene), static_cast<void*>(parent));
        return false;
    }
    if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) {
        engine::logMessage(
            "dzMenuSceneController: screen %p is already on the stack", static_cast<void*>(scene));
        return false;
    }
    return true;
}

void dzMenuSceneController::push(dzMenuScene* scene)
{
    if (!canPush(scene)) {
        return;
    }
    // This retain is the one the stack entry owns; pop, replace and clear give it back.
    scene->retain();
    if (!scenes.empty()) {
        scenes.back()->removeFromParentAndCleanup(true);
    }
    scene->controller = this;
    parent->addChild(scene, zOrder);
    scenes.push_back(scene);
}

void dzMenuSceneController::push(dzMenuScene* scene, int32_t z)
{
    zOrder = z;
    push(scene);
}

void dzMenuSceneController::replace(dzMenuScene* scene)
{
    if (!scene || !parent) {
        engine::logMessage("dzMenuSceneController: replace by screen %p refused (parent %p)",
            static_cast<void*>(scene), static_cast<void*>(parent));
        return;
    }
    // The screen may be the top itself: keep it alive across its release.
    scene->retain();
    if (!scenes.empty()) {
        dzMenuScene* leaving = scenes.back();
        scenes.pop_back();
        leaving->removeFromParentAndCleanup(true);
        leaving->release();
    }
    // push refuses a screen still on the stack, and the old top was popped just above, so
    // replacing the top by itself succeeds.
    push(scene);
    scene->release();
}

void dzMenuSceneController::pop()
{
    if (scenes.empty()) {
        engine::logMessage("dzMenuSceneController: pop on an empty stack ignored");
        return;
    }
    dzMenuScene* leaving = scenes.back();
    scenes.pop_back();
    leaving->removeFromParentAndCleanup(true);
    leaving->release();
    if (!scenes.empty()) {
        // Re-attached at the current zOrder, which may differ from the one it was first pushed at
        // if push with a z-order ran since.
        parent->addChild(scenes.back(), zOrder);
    }
}

void dzMenuSceneController::clear()
{
    // Emptied first: an exit callback may look at the stack.
    std::vector<dzMenuScene*> leaving;
    leaving.swap(scenes);
    // Detaches from the top down and only screens that still have a parent; covered screens were
    // already detached when they were covered.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        if ((*it)->getParent()) {
            (*it)->removeFromParentAndCleanup(true);
        }
    }
    for (dzMenuScene* scene : leaving) {
        scene->release();
    }
}

dzMenuScene* dzMenuSceneController::top() const
{
    return scenes.empty() ? nullptr : scenes.back();
}
