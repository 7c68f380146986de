/*
 * Covers the screen with a colour layer whose opacity rises over the first half of the duration
 * and falls over the second, with the scene swap at the half. With a 1 s duration, each fade takes
 * 0.5 s.
 */
#include "engine/scenegraph/transitions/TransitionFade.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Sequence.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene)) {
        return false;
    }
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    LayerColor* layer = LayerColor::create(_color);
    if (!layer) {
        // Nothing to fade through: hand over at once rather than hold input off.
        finish();
        return;
    }
    // Hiding the in scene keeps only the out scene under the rising cover until hideOutShowIn
    // swaps them.
    _inScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    // The lookup by tag returns the layer just added, which runs the whole sequence.
    Node* cover = getChildByTag(kSceneFade);
    cover->runAction(Sequence::create(FadeIn::create(_duration / 2),
        CallFunc::create([this] { hideOutShowIn(); }), FadeOut::create(_duration / 2),
        CallFunc::create([this] { finish(); }), nullptr));
}

void TransitionFade::onExit()
{
    TransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

} // namespace engine
