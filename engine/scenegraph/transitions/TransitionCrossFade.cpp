/*
 * Cross-fades between two still pictures: when the transition enters, each scene is rendered once
 * into a window-sized render texture, and both sprites go into a clear colour layer above the
 * scenes. An action then fades the out picture away to uncover the in picture, and calls
 * hideOutShowIn and finish. Only the layer is drawn, because the plain scene draw keeps the live
 * scenes off the screen.
 */
#include "engine/scenegraph/transitions/TransitionCrossFade.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/RenderTexture.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Sequence.h"

namespace engine {

namespace {

// A window-sized render texture centred on the window holding one picture of
// the scene, or null.
RenderTexture* snapshot(Scene* scene, const Size& size)
{
    RenderTexture* texture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) {
        return nullptr;
    }
    // Both the sprite and the texture node are anchored at their centres, so placing the node at
    // half the window puts the picture exactly over the window.
    texture->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
    texture->setPosition(Vec2(size.width / 2, size.height / 2));
    texture->setAnchorPoint(Vec2(0.5f, 0.5f));
    texture->begin();
    scene->visit();
    texture->end();
    return texture;
}

} // namespace

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene)
{
    auto* transition = new TransitionCrossFade();
    return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

void TransitionCrossFade::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // Skips TransitionScene::draw, which would visit both live scenes.
    Scene::draw(renderer, transform, flags);
}

void TransitionCrossFade::onEnter()
{
    TransitionScene::onEnter();
    const Size& size = Director::getInstance()->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    RenderTexture* inTexture = snapshot(_inScene, size);
    // The out scene is captured only when the in capture worked, so one failed check covers both.
    RenderTexture* outTexture = inTexture ? snapshot(_outScene, size) : nullptr;
    if (!layer || !outTexture) {
        logMessage("TransitionCrossFade: no snapshots of the scenes (window %.0f x %.0f); switching at once",
            static_cast<double>(size.width), static_cast<double>(size.height));
        finish();
        return;
    }

    Sprite* inSprite = inTexture->getSprite();
    Sprite* outSprite = outTexture->getSprite();
    // The in picture is added as it is, and the out picture is alpha-blended over it; as the out
    // opacity falls from 255 to 0, the in picture shows through.
    inSprite->setBlendFunc(BlendFunc { GL_ONE, GL_ONE });
    outSprite->setBlendFunc(BlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA });
    inSprite->setOpacity(255);
    outSprite->setOpacity(255);
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    outSprite->runAction(Sequence::create(FadeTo::create(_duration, 0),
        CallFunc::create([this] { hideOutShowIn(); }), CallFunc::create([this] { finish(); }), nullptr));
    addChild(layer, 2, kSceneFade);
}

void TransitionCrossFade::onExit()
{
    // The layer is taken off without cleanup before the base exit.
    removeChildByTag(kSceneFade, false);
    TransitionScene::onExit();
}

} // namespace engine
