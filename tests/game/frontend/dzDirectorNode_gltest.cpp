// The director's conversation: pages typed and turned by the continue
// button, poses from the text, talking, the pause block and the end.

#include "game/frontend/dzDirectorNode.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/frontend/dzCmdLabel.h"
#include "game/frontend/dzDirectorSprite.h"
#include "game/frontend/dzLoadingScene.h"
#include "game/ui/widgets/dzImageButton.h"
#include "tests/game/frontend/FrameAlpha.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/HostileText.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// The text as it stands inside a JSON string.
std::string jsonEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// Each test puts one conversation on the test scene, with the resident sheets and the loading
// scene's sound banks loaded. finishedCalls counts the node's onFinished calls.
class DirectorNodeTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        audio.loadBanks({ dzLoadingScene::kBankPaths.begin(), dzLoadingScene::kBankPaths.end() });
    }
    // A conversation of the text (under the key "convo_test") on stage.
    dzDirectorNode* show(const std::string& text)
    {
        // The text is spliced into the JSON string as it is, so a text holding quotes, backslashes
        // or control characters must go through jsonEscaped first. The file cache and the
        // localization instance are reset so that this file is read, not a cached one.
        files.write("languages/language_en.json", "{ \"convo_test\": \"" + text + "\", \"button_continue\": \"Go\" }");
        engine::FileUtils::getInstance()->purgeCachedEntries();
        dzLocalization::resetInstance();
        dzLocalization::getInstance()->setLanguage("en");
        return showKey("convo_test");
    }
    dzDirectorNode* showKey(const std::string& key)
    {
        dzDirectorNode* node = dzDirectorNode::create(key);
        // A failed create is recorded here and returned as null, so each test still stops on its
        // own ASSERT_NE.
        EXPECT_NE(node, nullptr);
        if (!node) {
            return nullptr;
        }
        node->onFinished = [this](dzDirectorNode*) { ++finishedCalls; };
        node->setPosition(engine::Vec2(400.0f, 200.0f));
        _scene->addChild(node);
        frame();
        return node;
    }
    void confirm()
    {
        dzInputDispatcher::dispatchControl(kDzControlConfirm, true, 0);
        dzInputDispatcher::dispatchControl(kDzControlConfirm, false, 0);
    }
    void dispatch(const char* name) { _director->getEventDispatcher()->dispatchCustomEvent(name); }
    void typeToTheEnd(dzDirectorNode* node)
    {
        // The loop is capped at 1200 frames, so a page whose typing never finishes fails the
        // checks instead of hanging the run.
        for (int i = 0; i < 1200 && !node->cmdLabel->lineFinished; ++i) {
            frame();
        }
    }

    int finishedCalls = 0;
};

TEST_F(DirectorNodeTest, AConversationIsTypedPageByPageAndEndsOnceOnTheLastContinue)
{
    // Two pages are split by end_line. The first page's leading pose tag sets grandiose before any
    // letter, and tags never show in the label's string.
    dzDirectorNode* node = show("%pose:grandiose%Welcome!%end_line%%pose:point%Smash them all.");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->directorSprite, nullptr);
    EXPECT_EQ(node->directorSprite->pose, kDzDirectorPoseGrandiose);
    EXPECT_TRUE(node->directorSprite->talking);
    EXPECT_EQ(node->cmdLabel->getString(), "Welcome!");
    const int firstHeight = node->bubble->height;
    // The bubble is four units taller than the label, so a label 36 high gives a bubble height of
    // 40.
    EXPECT_EQ(firstHeight, static_cast<int>(node->cmdLabel->getContentSize().height) + 4);

    // Continue while typing shows the whole page and stops the talking.
    frames(4);
    // After four frames, fewer than the eight letters of "Welcome!" are shown, so the next confirm
    // lands in mid-typing.
    EXPECT_LT(node->cmdLabel->shownLetters, 8);
    confirm();
    EXPECT_TRUE(node->cmdLabel->lineFinished);
    EXPECT_FALSE(node->directorSprite->talking);
    EXPECT_EQ(node->cmdLabel->shownLetters, 8);

    // A confirm on a finished page turns to the next one, which types again from zero letters with
    // the director talking.
    confirm();
    EXPECT_EQ(node->cmdLabel->getString(), "Smash them all.");
    EXPECT_EQ(node->cmdLabel->shownLetters, 0);
    EXPECT_TRUE(node->directorSprite->talking);
    typeToTheEnd(node);
    EXPECT_FALSE(node->directorSprite->talking);
    EXPECT_EQ(finishedCalls, 0);
    // Only a confirm on the finished last page ends the conversation, and a later confirm does not
    // call onFinished again.
    confirm();
    EXPECT_EQ(finishedCalls, 1);
    confirm();
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(DirectorNodeTest, APausePageSilencesTheDirectorUntilTypingGoesOn)
{
    // At 1/60 s a frame, the 500 ms pause is 30 frames, and the check near 31 allows one frame
    // either way.
    dzDirectorNode* node = show("Hello %pause:500%world");
    ASSERT_NE(node, nullptr);
    // This runs frames until the label reaches the pause command, at most 60, and the director
    // must talk on each frame before it.
    for (int i = 0; i < 60 && node->cmdLabel->currentCommand->kind != dzCmdLabel::Cmd::kPause; ++i) {
        EXPECT_TRUE(node->directorSprite->talking);
        frame();
    }
    ASSERT_EQ(node->cmdLabel->currentCommand->kind, dzCmdLabel::Cmd::kPause);
    EXPECT_FALSE(node->directorSprite->talking);
    int silent = 0;
    // This counts the frames spent on the pause, and on each one talking must be off exactly while
    // the pause is the current command.
    for (; silent < 60 && node->cmdLabel->currentCommand->kind == dzCmdLabel::Cmd::kPause; ++silent) {
        frame();
        EXPECT_EQ(node->directorSprite->talking, node->cmdLabel->currentCommand->kind != dzCmdLabel::Cmd::kPause);
    }
    EXPECT_NEAR(silent, 31, 1);
    EXPECT_TRUE(node->directorSprite->talking);
    EXPECT_FALSE(node->cmdLabel->lineFinished);
}

TEST_F(DirectorNodeTest, APointAtThePageStartBeginsBeforeTheFirstLetter)
{
    // A pose tag at the very start is applied at creation, so point's entering transition runs
    // while no letter is shown. The unknown pose later on only logs a line and leaves point in
    // place.
    dzDirectorNode* node = show("%pose:point%Look there%pose:nonsense%!");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->directorSprite->pose, kDzDirectorPosePoint);
    EXPECT_TRUE(node->directorSprite->entering);
    EXPECT_EQ(node->cmdLabel->shownLetters, 0);
    tvtest::LogCapture log;
    typeToTheEnd(node);
    EXPECT_EQ(log.count("no pose 'nonsense'"), 1);
    EXPECT_EQ(node->directorSprite->pose, kDzDirectorPosePoint);
}

// The pose's name is the language table's text: the line about an unknown
// one shows it escaped.
TEST_F(DirectorNodeTest, AnUnknownPoseIsLoggedEscaped)
{
    // Escaping makes the language table hand back the raw text as the pose's name, and the log
    // must show its logged form exactly once.
    for (const tvtest::HostileText& text : tvtest::kHostileTexts) {
        dzDirectorNode* node = show("Hi%pose:" + jsonEscaped(text.raw) + "%!");
        ASSERT_NE(node, nullptr) << text.what;
        tvtest::LogCapture log;
        typeToTheEnd(node);
        EXPECT_EQ(log.count("no pose '" + text.logged + "'"), 1) << text.what;
        // Removing the node keeps this conversation from running alongside the next iteration's.
        node->removeFromParent();
    }
}

TEST_F(DirectorNodeTest, AGamePauseBlocksContinueUntilATenthOfASecondAfterTheResume)
{
    dzDirectorNode* node = show("First page%end_line%Second page");
    ASSERT_NE(node, nullptr);
    typeToTheEnd(node);
    // Typing has finished, so without the pause a confirm would turn the page.
    dispatch("event_game_did_pause");
    EXPECT_TRUE(node->inputBlocked);
    frames(30);
    confirm();
    EXPECT_EQ(node->cmdLabel->currentLine, 0);
    dispatch("event_game_did_unpause");
    // The confirm that resumed the round is not taken.
    confirm();
    EXPECT_EQ(node->cmdLabel->currentLine, 0);
    // Three frames, 0.05 s, is still under the tenth of a second and keeps input blocked. Five
    // more, eight in all or about 0.13 s, get past it.
    frames(3);
    EXPECT_TRUE(node->inputBlocked);
    frames(5);
    EXPECT_FALSE(node->inputBlocked);
    confirm();
    EXPECT_EQ(node->cmdLabel->currentLine, 1);
}

TEST_F(DirectorNodeTest, AMissingKeyShowsTheKeyItself)
{
    dzDirectorNode* node = showKey("convo_nowhere");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->cmdLabel->getString(), "convo_nowhere");
    EXPECT_EQ(node->textKey, "convo_nowhere");
}

TEST_F(DirectorNodeTest, AnEmptyConversationEndsOnTheFirstContinue)
{
    // Pages holding only end_line markers give an empty label and no talking, and a single confirm
    // ends everything.
    dzDirectorNode* node = show("%end_line%%end_line%");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->cmdLabel->getString(), "");
    EXPECT_FALSE(node->directorSprite->talking);
    confirm();
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(DirectorNodeTest, LeavingTheStageStopsTheSpeechAndTheListeners)
{
    dzDirectorNode* node = show("Talking a while");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->directorSprite->speechHandle, -1);
    // The retain keeps the node alive past removeFromParent so its fields can still be read, and
    // the release at the end gives that reference back.
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(node->directorSprite->speechHandle, -1);
    // Off the stage the node no longer hears the pause event, so its input stays unblocked.
    dispatch("event_game_did_pause");
    EXPECT_FALSE(node->inputBlocked);
    node->release();
}

// The union of the boxes of `pieces` in the node's own space.
engine::Rect boxInNode(dzDirectorNode* node, std::initializer_list<const engine::Node*> pieces)
{
    // Each piece's bounding box is in its parent's space. It is taken to world space through the
    // parent and then into the node's space. The bounds start at ±1e9 so that the first box sets
    // them.
    const engine::AffineTransform toNode = node->getWorldToNodeAffineTransform();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Node* piece : pieces) {
        const engine::Rect box = engine::RectApplyAffineTransform(
            engine::RectApplyAffineTransform(piece->getBoundingBox(), piece->getParent()->getNodeToWorldAffineTransform()),
            toNode);
        minX = std::min(minX, box.getMinX());
        minY = std::min(minY, box.getMinY());
        maxX = std::max(maxX, box.getMaxX());
        maxY = std::max(maxY, box.getMaxY());
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

TEST_F(DirectorNodeTest, TheTalkBoxHoldsTheBubbleOfItsTallestPageAndTheButtonFromTheStart)
{
    dzDirectorNode* node = show("Short.%end_line%A much longer page that wraps over several lines of the bubble, "
                                "on and on until it is tall.%end_line%Short again.");
    ASSERT_NE(node, nullptr);
    // The box is read once, before any page is turned, and must already hold every page's bubble
    // and the button.
    const engine::Rect talk = node->getConversationBox();
    float tallestTop = 0.0f;
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const dzSpeechBubble* bubble = node->bubble;
        const engine::Rect shown = boxInNode(node, { bubble->top, bubble->middle, bubble->bottom,
            node->continueButton->sprite });
        EXPECT_LE(talk.getMinX(), shown.getMinX() + 1e-3f);
        EXPECT_LE(talk.getMinY(), shown.getMinY() + 1e-3f);
        EXPECT_GE(talk.getMaxX(), shown.getMaxX() - 1e-3f);
        EXPECT_GE(talk.getMaxY(), shown.getMaxY() - 1e-3f);
        tallestTop = std::max(tallestTop, shown.getMaxY());
        // Each page takes two confirms: the first finishes the typing and the second turns the
        // page, or ends the conversation on the third page.
        confirm();
        confirm();
    }
    EXPECT_NEAR(talk.getMaxY(), tallestTop, 1e-3f);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(DirectorNodeTest, TheDirectorStandsClearOfHisBubbleInEveryFrame)
{
    dzDirectorNode* node = show("A page of a few words.");
    ASSERT_NE(node, nullptr);
    const dzSpeechBubble* bubble = node->bubble;
    // The bubble's box goes to world space, the space in which coversAny checks the director's
    // frames.
    const engine::Rect box = boxInNode(node, { bubble->top, bubble->middle, bubble->bottom });
    const engine::Rect world = engine::RectApplyAffineTransform(box, node->getNodeToWorldAffineTransform());
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    int looked = 0;
    for (const char* pose : { "neutral", "grandiose", "laugh", "point", "question", "vanity" }) {
        for (const char* kind : { "trans", "talk" }) {
            for (const char* part : { "head", "body" }) {
                engine::Sprite* sprite = std::string(part) == "head" ? node->directorSprite->head
                                                                     : node->directorSprite->body;
                for (int n = 1; n <= 9; ++n) {
                    char name[80];
                    std::snprintf(name, sizeof name, "TVL_director_%s_%s_%s_%02d.png", pose, kind, part, n);
                    engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
                    if (!frame) {
                        // A missing frame after the first ends that animation's run. Only
                        // neutral's transition may lack even a first frame.
                        EXPECT_TRUE(n > 1 || (std::string(pose) == "neutral" && std::string(kind) == "trans"))
                            << "no frame " << name;
                        break;
                    }
                    // Stopping actions keeps a running animation from replacing the frame set here
                    // before it is measured.
                    sprite->stopAllActions();
                    sprite->setSpriteFrame(frame);
                    const tvtest::FrameAlpha alpha(sprite, "spritesheets/director/TVL_gonzo.png");
                    ASSERT_TRUE(alpha.ok()) << alpha.error();
                    EXPECT_FALSE(alpha.coversAny(world, 40)) << name << " covers the bubble";
                    ++looked;
                }
            }
        }
    }
    EXPECT_GE(looked, 2 * (5 + 4 + 8 + 3 + 1 + 12));
}

TEST_F(DirectorNodeTest, PlacedNearTheTopTheTalkIsMovedDownJustInside)
{
    dzDirectorNode* node = show("A page of a few words, wrapped once or twice.");
    ASSERT_NE(node, nullptr);
    const engine::Rect area(0.0f, 0.0f, 960.0f, 640.0f);
    node->placeInside(engine::Vec2(300.0f, 200.0f), area);
    EXPECT_TRUE(node->getPosition().equals(engine::Vec2(300.0f, 200.0f)));
    node->placeInside(engine::Vec2(300.0f, 600.0f), area);
    EXPECT_EQ(node->getPositionX(), 300.0f);
    // At y 600 the box's top would pass 640, so only y is lowered, until the top lies on the
    // area's edge.
    EXPECT_NEAR(node->getPositionY() + node->getConversationBox().getMaxY(), 640.0f, 1e-3f);
    // Without an area the node stands where it is asked to.
    node->placeInside(engine::Vec2(300.0f, 600.0f), engine::Rect());
    EXPECT_TRUE(node->getPosition().equals(engine::Vec2(300.0f, 600.0f)));
}

} // namespace
