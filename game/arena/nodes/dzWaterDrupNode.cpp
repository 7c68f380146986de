/*
 * A 960 x 640 render texture that draws the drops placed under dropLayer and shows them through
 * its output sprite, with the cached shader program set on that sprite when one exists. visit
 * skips all rendering while the drop layer is hidden or empty. On the first visit after such a gap
 * it keeps the output sprite hidden while the target is drawn again, so stale content never shows.
 */
#include "game/arena/nodes/dzWaterDrupNode.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/Sprite.h"

dzWaterDrupNode* dzWaterDrupNode::create()
{
    auto* node = new dzWaterDrupNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

dzWaterDrupNode::~dzWaterDrupNode() = default;

bool dzWaterDrupNode::init()
{
    if (!initWithWidthAndHeight(960, 640, engine::Texture2D::PixelFormat::RGBA8888)) {
        return false;
    }
    dropLayer = engine::Node::create();
    dropLayer->setPosition(engine::Vec2(-524.0f, -320.0f));
    addChild(dropLayer);
    // The clear colour is fully transparent, so only the drops cover what lies beneath.
    setClearColor(engine::Color4F(0.0f, 0.0f, 0.0f, 0.0f));

    engine::GLProgram* threshold = engine::GLProgramCache::getInstance()->getGLProgram(kProgramKey);
    if (threshold) {
        getSprite()->setGLProgram(threshold);
    } else {
        // Without the program the node still works, with the sprite's default program.
        engine::logMessage("dzWaterDrupNode: no program '%s'; the drops show unfiltered", kProgramKey);
    }
    return true;
}

void dzWaterDrupNode::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags)
{
    const bool hasDrops = dropLayer != nullptr && dropLayer->isVisible() && dropLayer->getChildrenCount() > 0;
    if (!hasDrops) {
        // Marks the target as stale, so the next visit with drops hides the output while it
        // redraws.
        _targetIsCurrent = false;
        return;
    }
    engine::Sprite* output = getSprite();
    const bool outputVisible = output->isVisible();
    // The sprite shows only when its own visibility allows it and the target holds a current
    // frame. Its own flag is restored right after the visit.
    output->setVisible(outputVisible && _targetIsCurrent);
    engine::RenderTexture::visit(renderer, parentTransform, parentFlags);
    output->setVisible(outputVisible);
    _targetIsCurrent = true;
}
