#include "game/ui/dzMenuSceneController.h"

#include "engine/foundation/Log.h"
#include "game/ui/dzMenuScene.h"

#include <algorithm>

dzMenuSceneController::~dzMenuSceneController()
{
    for (Entry& entry : _entries) {
        entry.scene->release();
    }
}

void dzMenuSceneController::init(engine::Node* parent)
{
    _parent = parent;
}

void dzMenuSceneController::push(dzMenuScene* scene, int z)
{
    if (!_parent || !scene) {
        engine::logMessage("dzMenuSceneController: push of %p refused (parent %p)", static_cast<void*>(scene),
            static_cast<void*>(_parent));
        return;
    }
    const bool stacked = std::any_of(
        _entries.begin(), _entries.end(), [scene](const Entry& entry) { return entry.scene == scene; });
    if (stacked) {
        engine::logMessage(
            "dzMenuSceneController: screen %p is already on the stack", static_cast<void*>(scene));
        return;
    }
    scene->retain();
    if (!_entries.empty()) {
        // Detached without clean-up so the screen's actions run again when it returns.
        _entries.back().scene->removeFromParentAndCleanup(false);
    }
    _entries.push_back({ scene, z });
    _parent->addChild(scene, z);
}

void dzMenuSceneController::pop()
{
    if (_entries.empty()) {
        return;
    }
    dzMenuScene* leaving = _entries.back().scene;
    _entries.pop_back();
    leaving->removeFromParentAndCleanup(true);
    leaving->release();
    if (!_entries.empty()) {
        _parent->addChild(_entries.back().scene, _entries.back().z);
    }
}

void dzMenuSceneController::clear()
{
    // The top is the only attached screen; the others are detached already.
    while (!_entries.empty()) {
        dzMenuScene* leaving = _entries.back().scene;
        _entries.pop_back();
        leaving->removeFromParentAndCleanup(true);
        leaving->release();
    }
}

dzMenuScene* dzMenuSceneController::top() const
{
    return _entries.empty() ? nullptr : _entries.back().scene;
}
