#pragma once

#include "engine/foundation/Vector.h"
#include "engine/scenegraph/Node.h"
#include "platform/lwf/LWF.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class SpriteFrame;
class Texture2D;

// A node that plays one movie file (platform/lwf/MovieData.h) by itself.
//
// Each layer of the movie is a Sprite of a frame from the movie's own sheet,
// so a movie draws as one batch. The stage sits at the node's origin, scaled
// and offset as the instance's renderer factory says; the content size starts
// as the stage's size.
//
// The node schedules its own update, so the movie advances while the node is
// running and not paused: pause() and resume() stop and restart it. Each
// update moves the clock on by dt (whole frames at the movie's fps) and lays
// out the frame shown; event handlers run inside it, and the node holds itself
// meanwhile, so a handler may remove the node or replace the scene. update(0)
// on a new node enters frame 1 (raising its events) and lays it out.
//
// The node retains the frames its layers show and their texture from load
// until it is destroyed, so purging what only the caches hold never takes its
// pictures. Main thread only.
class LWFNode : public Node {
public:
    // Files larger than this are refused unread.
    static constexpr std::size_t kMaxFileBytes = LWF::MovieData::kMaxTextBytes;

    // An autoreleased node playing the movie file (resolved through the search
    // paths), or null with a log line when the file is missing or too large,
    // is not a valid movie, its sheet cannot be loaded, or a layer names a
    // frame the sheet lacks or that lies in another texture.
    static LWFNode* create(const std::string& path);

    ~LWFNode() override;

    // The playing instance; lives as long as the node.
    LWF::LWF* getLWF() const { return _lwf.get(); }

    void update(float dt) override;
    using Node::visit;
    // Places the stage anew after a fit, then visits as a Node.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    LWFNode() = default;

    bool initWithFile(const std::string& path);

private:
    // Loads the movie's sheet and takes the frame of every layer; false, logged,
    // when one is missing or the frames do not share one texture.
    bool takeFrames(const std::string& path, std::vector<SpriteFrame*>* layerFrames);
    // Places the sprites of the layers that changed since the last lay-out, or of all.
    void layOut(bool everyLayer);
    void placeStage();

    std::unique_ptr<LWF::LWF> _lwf;
    Node* _stage = nullptr;
    std::vector<Sprite*> _sprites;
    std::vector<LWF::LayerState> _shown;
    Vector<SpriteFrame*> _frames;
    Texture2D* _texture = nullptr;
    unsigned _placedRevision = 0;
};

} // namespace engine
