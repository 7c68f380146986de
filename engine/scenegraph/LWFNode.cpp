/*
 * Loads a movie file into an LWF instance, builds one sprite per layer on a stage child, and keeps
 * those sprites in step with the instance. Loading checks the size, parses, then takes every
 * layer's frame from the sheet before any sprite is made. Update advances the clock and re-lays
 * changed layers. Visit re-places the stage when the renderer factory's revision moves. _sprites,
 * _shown and the movie's layer list share indices.
 */
#include "engine/scenegraph/LWFNode.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"

#include <filesystem>
#include <system_error>

namespace engine {

LWFNode* LWFNode::create(const std::string& path)
{
    auto* node = new LWFNode();
    // On any failure the node is deleted here, and its destructor releases a texture taken before
    // the failure.
    if (!node->initWithFile(path)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

LWFNode::~LWFNode()
{
    if (_texture) {
        _texture->release();
    }
}

bool LWFNode::initWithFile(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    std::error_code error;
    // The size is checked before reading, so an oversized file is never loaded. The error_code
    // form reports a missing file instead of throwing.
    const std::uintmax_t bytes = std::filesystem::file_size(fullPath, error);
    if (error) {
        logMessage("LWFNode: cannot read movie '%s': %s", path.c_str(), error.message().c_str());
        return false;
    }
    if (bytes > kMaxFileBytes) {
        logMessage("LWFNode: movie '%s' is larger than %zu bytes", path.c_str(), kMaxFileBytes);
        return false;
    }
    LWF::MovieData data;
    std::string reason;
    if (!LWF::parseMovieData(files->getStringFromFile(fullPath), &data, &reason)) {
        logMessage("LWFNode: movie '%s' is refused: %s", path.c_str(), reason.c_str());
        return false;
    }
    // The instance must exist before takeFrames, which reads the sheet name and the layers from
    // its data.
    _lwf = std::make_unique<LWF::LWF>(std::move(data));

    std::vector<SpriteFrame*> layerFrames;
    if (!takeFrames(path, &layerFrames)) {
        return false;
    }
    _stage = Node::create();
    addChild(_stage);
    _sprites.reserve(layerFrames.size());
    for (SpriteFrame* frame : layerFrames) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        if (!sprite) {
            logMessage("LWFNode: movie '%s': a layer's sprite cannot be made", path.c_str());
            return false;
        }
        // Each sprite's local z-order is its layer index, so later layers draw above earlier ones.
        _stage->addChild(sprite, static_cast<int>(_sprites.size()));
        _sprites.push_back(sprite);
    }
    _shown.resize(_sprites.size());
    setContentSize(Size(_lwf->data().width, _lwf->data().height));
    // Every layer is applied once, whatever _shown holds, so no sprite keeps its default
    // placement.
    layOut(true);
    scheduleUpdate();
    return true;
}

bool LWFNode::takeFrames(const std::string& path, std::vector<SpriteFrame*>* layerFrames)
{
    const LWF::MovieData& data = _lwf->data();
    const std::string::size_type slash = path.find_last_of('/');
    // The sheet resolves beside the movie: path "a/b.lwf" with sheet "s.plist" gives "a/s.plist",
    // and a path without a slash gives "s.plist".
    const std::string sheet = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + data.sheet;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(sheet);
    for (const LWF::Layer& layer : data.layers) {
        SpriteFrame* frame = cache->getSpriteFrameByName(layer.image);
        if (!frame) {
            logMessage("LWFNode: movie '%s': frame '%s' is not in its sheet '%s'", path.c_str(),
                layer.image.c_str(), sheet.c_str());
            return false;
        }
        Texture2D* texture = frame->getTexture();
        // The first frame's texture becomes the reference, and any later frame from another
        // texture fails the load.
        if (!texture || (_texture && texture != _texture)) {
            logMessage("LWFNode: movie '%s': frame '%s' lies outside the texture of its sheet '%s'",
                path.c_str(), layer.image.c_str(), sheet.c_str());
            return false;
        }
        if (!_texture) {
            _texture = texture;
            _texture->retain();
        }
        // Layers may share a frame: _frames holds it once, while layerFrames has one entry per
        // layer.
        if (!_frames.contains(frame)) {
            _frames.pushBack(frame);
        }
        layerFrames->push_back(frame);
    }
    return true;
}

void LWFNode::update(float dt)
{
    // A handler may drop the last other reference to this node.
    retain();
    // Sprites are touched only when advance reports a change, and then only for layers whose state
    // differs.
    if (_lwf->advance(dt)) {
        layOut(false);
    }
    release();
}

void LWFNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (_placedRevision != _lwf->rendererFactory->revision()) {
        placeStage();
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

void LWFNode::layOut(bool everyLayer)
{
    for (std::size_t i = 0; i < _sprites.size(); ++i) {
        const LWF::LayerState state = _lwf->layerState(i);
        // LayerState equality decides whether a sprite is rewritten; when it is, every property is
        // set together.
        if (!everyLayer && state == _shown[i]) {
            continue;
        }
        Sprite* sprite = _sprites[i];
        sprite->setVisible(state.visible);
        sprite->setPosition(state.x, state.y);
        sprite->setScale(state.scaleX, state.scaleY);
        sprite->setRotation(state.rotation);
        sprite->setOpacity(state.alpha);
        sprite->setColor(Color3B(state.red, state.green, state.blue));
        _shown[i] = state;
    }
}

void LWFNode::placeStage()
{
    const LWF::LWFRendererFactory& factory = *_lwf->rendererFactory;
    _stage->setScale(factory.scale());
    _stage->setPosition(factory.offsetX(), factory.offsetY());
    _placedRevision = factory.revision();
}

} // namespace engine
