#pragma once

#include "engine/rendering/BatchCommand.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/TextureProtocol.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;
class TextureAtlas;

// Draws every sprite below it with one texture and one batch command: the
// sprites write their quads into the node's TextureAtlas, which holds them in
// drawing order (children of negative z, then the parent, then the rest).
//
// Every descendant must be a Sprite; other nodes are refused with a log line.
// The atlas is created by the initializer and owned by the node; it grows by a
// third at a time up to TextureAtlas::MAX_CAPACITY quads, beyond which further
// sprites are refused. The descendants list does not retain (the children list
// does). Main thread only.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    // Capacity used when 0 is asked for.
    static constexpr int DEFAULT_CAPACITY = 29;

    // Autoreleased; null when init fails. A capacity of 0 means DEFAULT_CAPACITY.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);

    // Sprites still in the batch are detached from it first.
    ~SpriteBatchNode() override;

    // "<SpriteBatchNode | tag = %d>".
    std::string getDescription() const override;

    // An empty texture and the default capacity.
    bool init() override;
    // Blend (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), the atlas, the program
    // "ShaderPositionTextureColor". False only when the atlas cannot be made.
    bool initWithTexture(Texture2D* texture, int capacity);

    // The child and its subtree join the atlas after the Node operation.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    // Nothing for a node that is not a child of this one.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    // Sorts the children and recomputes the atlas order when a child moved.
    void sortAllChildren() override;

    // Sorts, then draws the whole atlas; the children are not visited one by one.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // Rewrites the dirty quads and submits the batch command; nothing when the
    // atlas is empty.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Appends the sprite and its subtree (parent first) to the atlas.
    void appendChild(Sprite* sprite);
    // Takes the sprite and its subtree out of the atlas; nothing for a sprite
    // that is not a descendant.
    void removeSpriteFromAtlas(Sprite* sprite);
    // Inserts the sprite's quad at index (0 to the quads in use); out-of-range
    // indices and a full atlas are logged and change nothing.
    void insertQuadFromSprite(Sprite* sprite, int index);
    // For nodes that manage the atlas themselves: the sprite's atlas index
    // becomes z and it is added as a child without a quad.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* sprite, int z, int tag);
    // Whether the node and its subtree can join: sprites only, not in a tree
    // yet, within the atlas's limit. Logs why not.
    bool acceptsSubtree(Node* node) const;

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // In atlas order: the sprite at position i has atlas index i.
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // The atlas's texture.
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;

protected:
    SpriteBatchNode() = default;

private:
    friend class Sprite;

    // Grows the atlas by a third (at most to its limit); false when it cannot.
    bool increaseAtlasCapacity();
    void updateBlendFunc();
    void updateAtlasIndex(Sprite* sprite, int* currentIndex);
    void swap(int oldIndex, int newIndex);
    void appendToAtlas(Sprite* sprite);

    TextureAtlas* _textureAtlas = nullptr;
    BlendFunc _blendFunc;
    BatchCommand _batchCommand;
    std::vector<Sprite*> _descendants;
};

} // namespace engine
