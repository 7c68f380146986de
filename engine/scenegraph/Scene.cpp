/*
 * Root node sized to the window: init takes the content size from the Director, and the
 * constructor centres the anchor while ignoring it for placement.
 */
#include "engine/scenegraph/Scene.h"

#include "engine/director/Director.h"
#include "engine/foundation/String.h"

#include <new>

namespace engine {

Scene::Scene()
{
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() = default;

Scene* Scene::create()
{
    // With nothrow new a failed allocation gives null, and delete on null does nothing.
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

std::string Scene::getDescription() const
{
    return StringUtils::format("<Scene | tag = %d>", _tag);
}

Scene* Scene::getScene()
{
    return this;
}

bool Scene::init()
{
    Node::setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
