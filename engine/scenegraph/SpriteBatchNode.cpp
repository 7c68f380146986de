/*
 * Batches sprites that share one texture into one texture atlas and draws them all with one batch
 * command. Adding a child checks that its whole subtree is sprites and fits, then appends each
 * sprite, depth first, to _descendants and its quad to the atlas at the same position, so appended
 * sprites have an atlas index equal to their place in _descendants. Removal, swap and the index
 * walk keep the two in step. Each visit re-sorts and reassigns indices when the reorder flag is
 * set, then draw lets each direct child rewrite its quads before submitting the atlas. Sprites
 * learn their batch node through setBatchNode, which removal and the destructor clear.
 */
#include "engine/scenegraph/SpriteBatchNode.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scenegraph/Sprite.h"

#include <algorithm>
#include <new>
#include <utility>

namespace engine {

namespace {

// How many children ahead a draw asks the cache for a sprite's fields.
constexpr std::size_t UPDATE_PREFETCH_DISTANCE = 16;

// Counts the sprites of the subtree; false when a node in it is not a sprite.
bool countSprites(Node* node, int* count)
{
    // Stops at the first non-sprite; *count then holds only the sprites seen before it, and the
    // caller reads it only after a true result.
    if (!dynamic_cast<Sprite*>(node)) {
        return false;
    }
    ++*count;
    for (Node* child : node->getChildren()) {
        if (!countSprites(child, count)) {
            return false;
        }
    }
    return true;
}

} // namespace

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity)
{
    // Nothrow new yields null on allocation failure, and deleting null does nothing; a node whose
    // init fails is freed instead of autoreleased.
    auto* batchNode = new (std::nothrow) SpriteBatchNode();
    if (batchNode && batchNode->initWithTexture(texture, capacity)) {
        batchNode->autorelease();
        return batchNode;
    }
    delete batchNode;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode()
{
    // A sprite that outlives this node must not keep pointing at it.
    for (Sprite* sprite : _descendants) {
        sprite->setBatchNode(nullptr);
    }
    if (_textureAtlas) {
        _textureAtlas->release();
    }
}

std::string SpriteBatchNode::getDescription() const
{
    return StringUtils::format("<SpriteBatchNode | tag = %d>", _tag);
}

bool SpriteBatchNode::init()
{
    // An empty texture; the capacity of 0 falls to DEFAULT_CAPACITY in initWithTexture.
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) {
        return false;
    }
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity)
{
    // Zero or negative asks for DEFAULT_CAPACITY; any request is then capped at
    // TextureAtlas::MAX_CAPACITY.
    if (capacity <= 0) {
        capacity = DEFAULT_CAPACITY;
    }
    capacity = std::min(capacity, TextureAtlas::MAX_CAPACITY);
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    // A re-init drops the previous atlas; on failure the member is left null, which getTexture,
    // setTexture, draw and the add paths treat as nothing to do.
    if (_textureAtlas) {
        _textureAtlas->release();
    }
    _textureAtlas = new (std::nothrow) TextureAtlas();
    if (!_textureAtlas || !_textureAtlas->initWithTexture(texture, capacity)) {
        logMessage("SpriteBatchNode: cannot make an atlas of %d quads", capacity);
        if (_textureAtlas) {
            _textureAtlas->release();
            _textureAtlas = nullptr;
        }
        return false;
    }
    // updateBlendFunc only ever sets straight alpha, and only for a missing or non-premultiplied
    // texture.
    updateBlendFunc();

    // Reserved for the capped capacity, so adding that many sprites does not reallocate either
    // vector.
    _children.reserve(static_cast<std::size_t>(capacity));
    _descendants.reserve(static_cast<std::size_t>(capacity));

    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

// Texture and blend

Texture2D* SpriteBatchNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void SpriteBatchNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas) {
        return;
    }
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void SpriteBatchNode::updateBlendFunc()
{
    const Texture2D* texture = getTexture();
    if (!texture || !texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

// Children

bool SpriteBatchNode::acceptsSubtree(Node* node) const
{
    if (!node) {
        logMessage("SpriteBatchNode: refused a null child of %p", static_cast<const void*>(this));
        return false;
    }
    // A node that already has a parent is refused, not moved.
    if (node->getParent()) {
        logMessage("SpriteBatchNode: node %p already has a parent; not added", static_cast<void*>(node));
        return false;
    }
    int count = 0;
    if (!countSprites(node, &count)) {
        logMessage("SpriteBatchNode: node %p (tag %d) or one below it is not a sprite; not added",
            static_cast<void*>(node), node->getTag());
        return false;
    }
    // The limit is the maximum atlas size, not the current capacity, since appendChild grows the
    // atlas; with no atlas the subtree is refused with the same message.
    const int inUse = _textureAtlas ? _textureAtlas->getTotalQuads() : 0;
    if (!_textureAtlas || inUse + count > TextureAtlas::MAX_CAPACITY) {
        logMessage("SpriteBatchNode: %d more sprites do not fit (%d of at most %d quads in use); not added", count,
            inUse, TextureAtlas::MAX_CAPACITY);
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    if (!acceptsSubtree(child)) {
        return;
    }
    Node::addChild(child, localZOrder, tag);
    // Joins the atlas only when the Node operation did make this node the parent; the cast holds
    // because acceptsSubtree checked the subtree.
    if (child->getParent() == this) {
        appendChild(static_cast<Sprite*>(child));
    }
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!acceptsSubtree(child)) {
        return;
    }
    Node::addChild(child, localZOrder, name);
    if (child->getParent() == this) {
        appendChild(static_cast<Sprite*>(child));
    }
}

void SpriteBatchNode::appendChild(Sprite* sprite)
{
    if (!sprite || !_textureAtlas) {
        return;
    }
    // Makes the next visit re-sort and reassign atlas indices.
    _reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    // If a full atlas cannot grow, the sprite stays a child but is detached from the batch with no
    // quad, and its children are not appended.
    if (_textureAtlas->getTotalQuads() == _textureAtlas->getCapacity() && !increaseAtlasCapacity()) {
        logMessage("SpriteBatchNode: the atlas is full (%d quads); sprite %p gets no quad",
            _textureAtlas->getCapacity(), static_cast<void*>(sprite));
        sprite->setBatchNode(nullptr);
        return;
    }
    appendToAtlas(sprite);

    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) {
            appendChild(childSprite);
        }
    }
}

void SpriteBatchNode::appendToAtlas(Sprite* sprite)
{
    // The quad goes at the end, so the atlas index matches the place in _descendants while the
    // atlas holds one quad per descendant in the same order.
    _descendants.push_back(sprite);
    const int index = static_cast<int>(_descendants.size()) - 1;
    sprite->setAtlasIndex(index);
    const V3F_C4B_T2F_Quad quad = sprite->getQuad();
    _textureAtlas->insertQuad(&quad, index);
}

bool SpriteBatchNode::increaseAtlasCapacity()
{
    const int capacity = _textureAtlas->getCapacity();
    // Grows by about a third, at least by one: 0 becomes 1, 29 becomes 40; at the maximum nothing
    // grows and false is returned.
    const int grown = std::min((capacity + 1) * 4 / 3, TextureAtlas::MAX_CAPACITY);
    if (grown <= capacity) {
        return false;
    }
    return _textureAtlas->resizeCapacity(grown);
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, int index)
{
    // index may equal the quad count, which appends.
    if (!sprite || !_textureAtlas || index < 0 || index > _textureAtlas->getTotalQuads()) {
        logMessage("SpriteBatchNode::insertQuadFromSprite: index %d outside 0..%d", index,
            _textureAtlas ? _textureAtlas->getTotalQuads() : 0);
        return;
    }
    // Grows until the index lies inside the capacity and one more quad fits.
    while (index >= _textureAtlas->getCapacity() || _textureAtlas->getTotalQuads() == _textureAtlas->getCapacity()) {
        if (!increaseAtlasCapacity()) {
            logMessage("SpriteBatchNode::insertQuadFromSprite: the atlas is full (%d quads)",
                _textureAtlas->getCapacity());
            return;
        }
    }
    // Unlike appendChild this leaves _descendants unchanged; the dirty updateTransform writes the
    // sprite's current placement into the quad just inserted.
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(&sprite->getQuad(), index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* sprite, int z, int tag)
{
    if (!sprite || sprite->getParent()) {
        logMessage("SpriteBatchNode::addSpriteWithoutQuad: sprite %p is null or has a parent; not added",
            static_cast<void*>(sprite));
        return this;
    }
    // z doubles as the atlas index; inserting before the first descendant with index at least z
    // keeps _descendants ordered when it already was. No quad is added and no batch node is set.
    sprite->setAtlasIndex(z);
    auto it = std::find_if(_descendants.begin(), _descendants.end(),
        [z](const Sprite* descendant) { return descendant->getAtlasIndex() >= z; });
    _descendants.insert(it, sprite);
    // The base addChild, so this class's checks and appendChild are skipped.
    Node::addChild(sprite, z, tag);
    // Cleared so the next visit does not reassign the indices the caller chose.
    _reorderChildDirty = false;
    return this;
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite)
{
    auto it = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (it == _descendants.end()) {
        logMessage("SpriteBatchNode: sprite %p is not in the batch; nothing removed", static_cast<void*>(sprite));
        return;
    }
    // Every later descendant's index drops by one to follow the atlas, which relies on
    // _descendants being ordered by index: removing index 2 of 5 turns 3 and 4 into 2 and 3.
    _textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);
    for (auto later = it + 1; later != _descendants.end(); ++later) {
        (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
    }
    _descendants.erase(it);

    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) {
            removeSpriteFromAtlas(childSprite);
        }
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
    if (!child || child->getParent() != this) {
        return;
    }
    // The quads go first, while the sprite is still a child here and its subtree can be walked.
    if (auto* sprite = dynamic_cast<Sprite*>(child)) {
        removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Batch pointers are cleared before Node removes the children.
    for (Sprite* sprite : _descendants) {
        sprite->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    if (_textureAtlas) {
        _textureAtlas->removeAllQuads();
    }
}

void SpriteBatchNode::reorderChild(Node* child, int localZOrder)
{
    // Returns early for a node that is not a child here or whose z-order does not change.
    if (!child || child->getParent() != this || localZOrder == child->getLocalZOrder()) {
        return;
    }
    Node::reorderChild(child, localZOrder);
}

// Atlas order

void SpriteBatchNode::sortAllChildren()
{
    if (!_reorderChildDirty) {
        return;
    }
    Node::sortAllChildren();
    for (Node* child : _children) {
        child->sortAllChildren();
    }
    // Indices are reassigned from 0 in tree order, each sprite taking the next slot.
    int index = 0;
    for (Node* child : _children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            updateAtlasIndex(sprite, &index);
        }
    }
    _reorderChildDirty = false;
}

void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int* currentIndex)
{
    // Gives target the next slot; if it held another, swap exchanges the two quads and moves the
    // sprite occupying that slot to target's old one, keeping quads and _descendants aligned.
    const auto takeIndex = [this, currentIndex](Sprite* target) {
        const int oldIndex = target->getAtlasIndex();
        target->setAtlasIndex(*currentIndex);
        target->setArrivalOrder(0);
        if (oldIndex != *currentIndex) {
            swap(oldIndex, *currentIndex);
        }
        ++*currentIndex;
    };

    const Vector<Node*>& children = sprite->getChildren();
    bool needsIndex = true;
    for (Node* child : children) {
        // A sprite takes its slot just before its first child with z 0 or more, so negative-z
        // children come first. With leaf children at z -1 and 2 and the walk at 0: the -1 child
        // gets 0, the sprite 1, the 2 child 2. This assumes children sorted by z.
        if (needsIndex && child->getLocalZOrder() >= 0) {
            takeIndex(sprite);
            needsIndex = false;
        }
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) {
            updateAtlasIndex(childSprite, currentIndex);
        }
    }
    // With no children, or only negative ones, the sprite comes after them all.
    if (needsIndex) {
        takeIndex(sprite);
    }
}

void SpriteBatchNode::swap(int oldIndex, int newIndex)
{
    const int count = static_cast<int>(_descendants.size());
    const int quads = _textureAtlas->getTotalQuads();
    // Both indices must be valid in _descendants and in the atlas, or nothing is swapped.
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count || oldIndex >= quads
        || newIndex >= quads) {
        logMessage("SpriteBatchNode: cannot swap atlas indices %d and %d (%d sprites, %d quads)", oldIndex, newIndex,
            count, quads);
        return;
    }
    V3F_C4B_T2F_Quad* atlasQuads = _textureAtlas->getQuads();
    std::swap(atlasQuads[oldIndex], atlasQuads[newIndex]);
    // The caller has already given the other sprite its new index; this moves the sprite at
    // newIndex to oldIndex.
    _descendants[static_cast<std::size_t>(newIndex)]->setAtlasIndex(oldIndex);
    std::swap(_descendants[static_cast<std::size_t>(oldIndex)], _descendants[static_cast<std::size_t>(newIndex)]);
}

// Drawing

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        return;
    }
    sortAllChildren();
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // Children are not visited one by one; draw updates their quads and the atlas is drawn as a
    // whole.
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    // With no quads nothing is updated or submitted, not even the children's transforms.
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0) {
        return;
    }
    // Children of a batch node are sprites (addChild refuses anything else).
    const std::size_t count = _children.size();
    // Begin is dereferenced only for a non-empty list.
    Node* const* children = count > 0 ? &*_children.begin() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        // Prefetches the sprite UPDATE_PREFETCH_DISTANCE children ahead so its fields are cached
        // when its turn comes; the static cast relies on every child being a sprite.
        if (i + UPDATE_PREFETCH_DISTANCE < count) {
            static_cast<const Sprite*>(children[i + UPDATE_PREFETCH_DISTANCE])->prefetchForBatchUpdate();
        }
        // Each sprite rewrites its dirty quad in the atlas, then its children's.
        children[i]->updateTransform();
    }
    // One command draws every atlas quad with the batch node's transform; the flags argument is
    // unused.
    _batchCommand.init(_globalZOrder, getGLProgram(), _blendFunc, _textureAtlas, transform);
    renderer->addCommand(&_batchCommand);
}

} // namespace engine
