/*
 * Tests LWFNode with real drawing: it loads a JSON movie whose layers name frames in a sprite
 * sheet, all written into a temporary folder. The fixture builds on DrawingTest. Its SetUp writes
 * the sheet texture M.png, the plist M.plist with the two frames M_red.png and M_green.png, and
 * the movie M.lwf. The tests then draw or step frames through the director and read pixels back.
 * They cover drawing order and batching, frame advance while running and paused, handlers that
 * remove the node or replace the scene, cache retention, load failures, and allocation-free steady
 * frames. ProbeNode logs when it is deleted.
 */
#include "engine/scenegraph/LWFNode.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/NodeHeap.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/engine/scenegraph/SheetFixture.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;
using tvtest::pixelAt;
using tvtest::Rgba;

// The expected pixel colours. Black is what the tests expect wherever no layer draws.
const Rgba kRed { 255, 0, 0, 255 };
const Rgba kGreen { 0, 255, 0, 255 };
const Rgba kBlack { 0, 0, 0, 255 };

// The header of the fixture movie "M": a 100 x 50 stage of 10 frames at 60 fps.
const std::string kHeader = R"("movie": "M", "sheet": "M.plist", "fps": 60, "width": 100, "height": 50, "frames": 10)";

// A red field over the whole stage from frame 1 and a 10 x 10 green square
// at (80, 40) from frame 3; events on frames 1 and 4.
const std::string kMovie = "{" + kHeader + R"(,
    "layers": [
        { "image": "M_red.png", "keys": [ { "frame": 1, "x": 50, "y": 25, "scaleX": 50, "scaleY": 25 } ] },
        { "image": "M_green.png", "keys": [ { "frame": 3, "x": 80, "y": 40, "scaleX": 5, "scaleY": 5 } ] } ],
    "events": [ { "frame": 1, "name": "start" }, { "frame": 4, "name": "four" } ] })";

// Records when it is deleted.
class ProbeNode : public LWFNode {
public:
    static ProbeNode* create(const std::string& path, std::vector<std::string>* log)
    {
        auto* node = new ProbeNode(log);
        // A node that fails to initialise was never autoreleased, so it is deleted at once and the
        // caller gets null.
        if (!node->initWithFile(path)) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }
    ~ProbeNode() override { _log->push_back("deleted"); }

private:
    explicit ProbeNode(std::vector<std::string>* log)
        : _log(log)
    {
    }
    std::vector<std::string>* _log;
};

class LWFNodeTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // The red and green frames are 2 x 2 regions side by side in this one texture.
        _dir.write("M.png", tvtest::redGreenTga());
        _dir.write("M.plist",
            tvtest::sheetPlist(
                tvtest::frameXml("M_red.png", "{{0,0},{2,2}}") + tvtest::frameXml("M_green.png", "{{2,0},{2,2}}")));
        _path = _dir.write("M.lwf", kMovie);
    }

    // The node made from a movie written as `file` (a name in the folder).
    LWFNode* load(const std::string& file, const std::string& text) { return LWFNode::create(_dir.write(file, text)); }

    // Nearest-neighbour sampling, so that the fixture's two colours do not blend at the edges of
    // their frames.
    static void aliasTheSheet()
    {
        // Both frames share one texture, so making one frame's texture nearest-filtered applies to
        // both.
        SpriteFrameCache::getInstance()->getSpriteFrameByName("M_red.png")->getTexture()->setAliasTexParameters();
    }

    // Draws the scene once without updating it.
    void draw()
    {
        submit();
        render();
    }

    void emptyPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

    tvtest::TempDir _dir;
    std::string _path;
};

TEST_F(LWFNodeTest, DrawsItsLayersAsOneBatchFittedToAHeight)
{
    // The content size is the stage size given in the header, 100 x 50.
    LWFNode* node = LWFNode::create(_path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize().width, 100.0f);
    EXPECT_EQ(node->getContentSize().height, 50.0f);
    EXPECT_EQ(node->getLWF()->rootMovie->totalFrames, 10);
    // Scale 2, centred across 300 points: the stage covers x 50 to 250, y 0 to 100.
    node->getLWF()->rendererFactory->fitForHeight(300, 100);
    _scene->addChild(node);
    aliasTheSheet();

    draw();
    // Worked pixels: stage x 5 to 95 lands on window x 60 to 240, which is red, while x 40 and x
    // 260 lie outside the stage and stay black.
    EXPECT_TRUE(tvtest::near(pixelAt(60, 50), kRed));
    EXPECT_TRUE(tvtest::near(pixelAt(240, 90), kRed));
    EXPECT_TRUE(tvtest::near(pixelAt(40, 50), kBlack));
    EXPECT_TRUE(tvtest::near(pixelAt(260, 50), kBlack));
    // The green square spans stage 75..85 x 35..45, which maps to window 200..220 x 70..90, so
    // (210, 80) is its centre.
    EXPECT_TRUE(tvtest::near(pixelAt(210, 80), kRed)); // the green square waits for frame 3

    node->getLWF()->gotoAndPlayMovie("_root", 3);
    // A zero-length update applies the jump to frame 3 without advancing time.
    node->update(0.0f);
    draw();
    EXPECT_TRUE(tvtest::near(pixelAt(210, 80), kGreen));
    EXPECT_TRUE(tvtest::near(pixelAt(195, 80), kRed));
    // A single batch: both layers draw from the one sheet texture.
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
}

TEST_F(LWFNodeTest, UpdateZeroEntersFrameOneAndTheNodePlaysWhileRunningAndNotPaused)
{
    LWFNode* node = LWFNode::create(_path);
    ASSERT_NE(node, nullptr);
    std::vector<std::string> raised;
    node->getLWF()->addEventHandler("start", [&raised] { raised.push_back("start"); });
    // A zero-length update enters frame 1 and raises that frame's "start" event.
    node->update(0.0f);
    EXPECT_EQ(raised, (std::vector<std::string> { "start" }));
    EXPECT_EQ(node->getLWF()->rootMovie->currentFrame, 1);

    // Not in the running scene: frames pass it by.
    node->retain();
    frame();
    frame();
    EXPECT_EQ(node->getLWF()->rootMovie->currentFrame, 1);

    _scene->addChild(node);
    // The scene now holds it, so the extra reference is dropped.
    node->release();
    frame();
    frame();
    // One movie frame per director frame: two frames take it from 1 to 3.
    EXPECT_EQ(node->getLWF()->rootMovie->currentFrame, 3);
    node->pause();
    frame();
    frame();
    EXPECT_EQ(node->getLWF()->rootMovie->currentFrame, 3);
    node->resume();
    frame();
    EXPECT_EQ(node->getLWF()->rootMovie->currentFrame, 4);
    // Frame 4 raises "four" too, but no handler listens for it, so only "start" is recorded.
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(LWFNodeTest, AHandlerMayRemoveTheNodeOrReplaceTheSceneDuringItsUpdate)
{
    std::vector<std::string> log;
    {
        SCOPED_TRACE("removed by its own handler");
        ProbeNode* node = ProbeNode::create(_path, &log);
        ASSERT_NE(node, nullptr);
        _scene->addChild(node);
        // With the pool empty, the scene holds the node's only reference, so removeFromParent
        // inside the handler drops it.
        emptyPool();
        node->getLWF()->addEventHandler("four", [&log, node] {
            node->removeFromParent();
            log.push_back(log.empty() ? "removed, still alive" : "too late");
        });
        node->update(0.0f);
        // A full second carries the movie past frame 4. The log shows the node is still alive when
        // the handler returns and is deleted only afterwards.
        node->update(1.0f);
        EXPECT_EQ(log, (std::vector<std::string> { "removed, still alive", "deleted" }));
    }
    log.clear();
    {
        SCOPED_TRACE("its scene replaced by its handler");
        ProbeNode* node = ProbeNode::create(_path, &log);
        ASSERT_NE(node, nullptr);
        _scene->addChild(node);
        Scene* next = nullptr;
        node->getLWF()->addEventHandler("four", [&next] {
            next = Scene::create();
            Director::getInstance()->replaceScene(next);
        });
        // The old scene is about to be replaced, so the fixture must stop using its pointer.
        _scene = nullptr;
        for (int i = 0; i < 6; ++i) {
            frame();
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
        // The node goes with the old scene once the replacement takes effect, and it is deleted
        // exactly once.
        EXPECT_EQ(log, (std::vector<std::string> { "deleted" }));
    }
}

TEST_F(LWFNodeTest, PurgingTheCachesKeepsTheMoviesFramesAndTextureUntilItGoes)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = _director->getTextureCache();
    LWFNode* node = LWFNode::create(_path);
    ASSERT_NE(node, nullptr);
    node->getLWF()->rendererFactory->fitForHeight(300, 100);
    _scene->addChild(node);
    // After this the node is the only user of the sheet's frames and texture, so the purges below
    // must leave them in place.
    emptyPool();

    frames->removeUnusedSpriteFrames();
    textures->removeUnusedTextures();
    EXPECT_NE(frames->getSpriteFrameByName("M_red.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey(_dir.str() + "M.png"), nullptr);
    draw();
    EXPECT_TRUE(tvtest::near(pixelAt(60, 50), kRed));

    // A second movie of the same file shares them.
    LWFNode* again = LWFNode::create(_path);
    ASSERT_NE(again, nullptr);

    // again is held only by the pool, so the emptyPool below frees it along with the removed node.
    // After that nothing uses the frames or the texture, and the purges drop them.
    node->removeFromParent();
    emptyPool();
    frames->removeUnusedSpriteFrames();
    textures->removeUnusedTextures();
    EXPECT_EQ(frames->getSpriteFrameByName("M_red.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey(_dir.str() + "M.png"), nullptr);
}

TEST_F(LWFNodeTest, LoadFailuresGiveNullAndALogLine)
{
    // Another sheet holds a frame with the movie's prefix in another texture.
    _dir.write("other.png", tvtest::redGreenTga());
    // The frame M_stray.png has the movie's prefix but comes from another texture, so the movie
    // that uses it fails the texture check, not the lookup.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        _dir.write("other.plist", tvtest::sheetPlist(tvtest::frameXml("M_stray.png", "{{0,0},{2,2}}"))));
    // Builds a movie with a valid header and the given layers array, so that each case fails only
    // on its layers.
    const auto movieWith = [](const std::string& layers) { return "{" + kHeader + R"(, "layers": )" + layers + "}"; };
    const struct {
        const char* file;
        std::string text;
        const char* expected;
    } cases[] = {
        { nullptr, "", "cannot read movie" },
        { "big.lwf", std::string(LWFNode::kMaxFileBytes + 1, ' '), "larger than" },
        { "bad.lwf", "{ \"movie\": \"M\", ", "not JSON" },
        { "empty.lwf", "{}", "\"movie\"" },
        { "frames.lwf", R"({ "movie": "M", "sheet": "M.plist", "fps": 60, "width": 100, "height": 50, "frames": 0 })",
            "\"frames\"" },
        { "unknown.lwf", movieWith(R"([ { "image": "M_blue.png", "keys": [ { "frame": 1 } ] } ])"),
            "frame 'M_blue.png' is not in its sheet" },
        { "control.lwf", movieWith(R"([ { "image": "M_a\nb\u0001\u001b[2J.png", "keys": [ { "frame": 1 } ] } ])"),
            R"(frame 'M_a\nb\x01\x1b[2J.png' is not in its sheet)" },
        { "nosheet.lwf",
            R"({ "movie": "M", "sheet": "N.plist", "fps": 60, "width": 9, "height": 9, "frames": 1,
                 "layers": [ { "image": "M_none.png", "keys": [ { "frame": 1 } ] } ] })",
            "frame 'M_none.png' is not in its sheet" },
        { "stray.lwf",
            movieWith(R"([ { "image": "M_red.png", "keys": [ { "frame": 1 } ] },
                           { "image": "M_stray.png", "keys": [ { "frame": 1 } ] } ])"),
            "frame 'M_stray.png' lies outside the texture" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "missing");
        tvtest::LogCapture log;
        // A null file name stands for a path that was never written.
        LWFNode* node = c.file ? load(c.file, c.text) : LWFNode::create(_dir.str() + "missing.lwf");
        EXPECT_EQ(node, nullptr);
        // Each failure writes exactly one LWFNode line containing the case's expected text.
        EXPECT_EQ(log.count("LWFNode: "), 1);
        EXPECT_EQ(log.count(c.expected), 1);
        for (const std::string& line : log.lines) {
            // Control characters in a frame name are written escaped, so a log line cannot be
            // split or carry raw control bytes.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        }
    }
}

TEST_F(LWFNodeTest, AFullScreenMovieAllocatesNothingInSteadyFrames)
{
    // The field layer moves on every frame, so each frame lays out and draws anew.
    LWFNode* node = load("moving.lwf", "{" + kHeader + R"(, "loop": true,
        "layers": [ { "image": "M_red.png", "keys": [ { "frame": 1, "x": 50, "y": 25, "scaleX": 50, "scaleY": 25 },
                                                     { "frame": 10, "x": 60, "y": 25, "scaleX": 50, "scaleY": 25 } ] },
                    { "image": "M_green.png", "keys": [ { "frame": 1, "x": 10, "y": 10, "rotation": 0 },
                                                       { "frame": 10, "x": 90, "y": 40, "rotation": 360 } ] } ] })");
    ASSERT_NE(node, nullptr);
    // The stage is fitted to the window height so that the movie fills the screen.
    node->getLWF()->rendererFactory->fitForHeight(960, 640);
    _scene->addChild(node);
    for (int i = 0; i < 30; ++i) {
        // Warm-up frames let the first layouts and buffers reach their full size before counting
        // starts.
        frame();
    }
    const uint64_t nodesBefore = nodeheap::blocksHandedOut();
    const long long allocations = tvtest::countNewCalls([this] {
        for (int i = 0; i < 60; ++i) {
            frame();
        }
    });
    // Sixty steady frames must call operator new zero times and take no block from the node heap.
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(nodeheap::blocksHandedOut(), nodesBefore);
}

} // namespace
