/*
 * Loads an LWF movie, fits its renderer to the layer's height, gives it the layer's size, centres
 * it and adds it at z. On a failed load it returns null and leaves the layer untouched.
 */
#include "game/ui/dzFittedMovie.h"

#include "engine/scenegraph/LWFNode.h"

engine::LWFNode* dzAddFittedMovie(engine::Node* layer, const char* path, int z)
{
    engine::LWFNode* movie = engine::LWFNode::create(path);
    if (!movie) {
        return nullptr;
    }
    const engine::Size& size = layer->getContentSize();
    movie->getLWF()->rendererFactory->fitForHeight(size.width, size.height);
    movie->setContentSize(size);
    movie->setPosition(size.width / 2.0f, size.height / 2.0f);
    movie->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->addChild(movie, z);
    return movie;
}
