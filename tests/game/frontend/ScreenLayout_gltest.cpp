// Every text of the front end's screens and the round's boards stays inside the
// button, board or dialog that carries it, and every board at rest lies inside
// the visible 960 x 640 of the 1138 x 640 window, in each of the five languages.
// Nothing that labels a thing lies under or behind something else: the hub's
// clouds, the shop's ornaments and the credits' bars.

#include "engine/foundation/math/AffineTransform.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ClippingNode.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzCreditsScene.h"
#include "game/frontend/dzMenuArcadeCardShuffle.h"
#include "game/frontend/dzMenuArcadeGameOver.h"
#include "game/frontend/dzMenuArcadeLeaderboards.h"
#include "game/frontend/dzMenuCampaign.h"
#include "game/frontend/dzMenuCard.h"
#include "game/frontend/dzMenuChallengeFailed.h"
#include "game/frontend/dzMenuChallengeSucceeded.h"
#include "game/frontend/dzMenuCollection.h"
#include "game/frontend/dzMenuCoopButtonsGameOver.h"
#include "game/frontend/dzMenuMainMenu.h"
#include "game/frontend/dzMenuMultiplayerType.h"
#include "game/frontend/dzMenuPause.h"
#include "game/frontend/dzMenuSettings.h"
#include "game/frontend/dzMenuShop.h"
#include "game/frontend/dzMenuShopDetails.h"
#include "game/frontend/dzMenuVersusButtonSelect.h"
#include "game/frontend/dzMenuVersusButtonsGameOver.h"
#include "game/frontend/dzTitleScreen.h"
#include "game/modes/cards/dzCardManager.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "game/ui/widgets/dzChallengeButton.h"
#include "game/ui/widgets/dzGameModeButton.h"
#include "game/ui/widgets/dzImageButton.h"
#include "game/ui/widgets/dzNumberButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "tests/game/frontend/CampaignTest.h"
#include "tests/game/frontend/FrameAlpha.h"
#include "tests/support/CounterInk.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ScreenGeometry.h"
#include "tests/support/WindowPng.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// The part of the window the player sees: 960 x 640 in the middle of 1138 x 640.
const Rect kVisible((tvtest::MenuStage::kWindowWidth - 960.0f) / 2.0f, 0.0f, 960.0f, 640.0f);

// The frames of the boards that rest on the screen. The settings and credits
// board fills the window, so it covers the visible area rather than lying in it.
constexpr const char* kSettingsBoard = "TVL_mainmenu_settings.png";
const char* const kWindowBoards[] = { kSettingsBoard };
const char* const kBoardFrames[]
    = { kSettingsBoard, "TVL_menu_board_arcade_gameover.png", "TVL_menu_board_challenge_fail.png",
          "TVL_menu_board_challenge_succes.png", "TVL_menu_board_challenge_succes_ten.png",
          "TVL_menu_board_coop_gameover.png", "TVL_menu_board_dialog.png", "TVL_menu_board_leaderboard_2.png",
          "TVL_menu_board_pause.png", "TVL_menu_board_vs_gameover.png", "TVL_menu_board_shop_2.png",
          "TVL_menu_btn_gameselector_normal.png", "TVL_menu_btn_gameselector_pressed.png" };
// Frames that carry a text but are no boards: the card machine's signs and the hub's ribbon.
const char* const kSignFrames[]
    = { "TVL_card_selector_sign_cost.png", "TVL_card_selector_sign_wallet.png", "TVL_menu_ribbon.png" };
// What a screen of buttons alone lists as its boards.
const std::vector<const char*> kNoBoard;
constexpr const char* kSelectorFrame = "TVL_menu_btn_gameselector_normal.png";
constexpr const char* kCloudFrame = "TVL_levelselect_cloud_only.png";
constexpr const char* kOrnamentFrame = "TVL_menu_pool_ornament.png";
constexpr const char* kHubSheetImage = "spritesheets/menu/TVL_menu_arena_select.png";
constexpr const char* kMenuSheetImage = "spritesheets/menu/TVL_menu.png";
constexpr const char* kShopSheetImage = "spritesheets/menu/TVL_menu_card_shuffle.png";
// A pixel above this alpha hides what lies beneath it.
constexpr int kOpaque = 40;

// Which way the texts under a clipping node scroll: across that way they may
// leave the clip (and are cut by it); the other way they must fit in it.
enum class Scroll { Horizontal, Vertical };

using tvtest::describe;
using tvtest::inkBox;
using tvtest::inside;
using tvtest::intersect;
using tvtest::kLayoutSlack;
using tvtest::overlaps;
using tvtest::worldBox;

// The window area a clipping node lets through.
Rect clipArea(ClippingNode* clip)
{
    return RectApplyAffineTransform(
        clip->getStencil()->getBoundingBox(), clip->getNodeToWorldAffineTransform());
}

bool shown(const Node* node)
{
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

template <size_t N> bool showsOneOf(const Node* node, const char* const (&frames)[N])
{
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    if (!sprite) {
        return false;
    }
    for (const char* name : frames) {
        if (sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(name))) {
            return true;
        }
    }
    return false;
}

// Adds to `names` those of the frames the sprite shows.
template <size_t N>
void noteShown(const Sprite* sprite, const char* const (&frames)[N], std::set<std::string>& names)
{
    for (const char* name : frames) {
        if (sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(name))) {
            names.insert(name);
        }
    }
}

// The names of the board and sign frames the subtree shows.
std::set<std::string> boardsShown(Node* root)
{
    std::set<std::string> names;
    std::function<void(Node*)> walk = [&](Node* node) {
        if (!node->isVisible()) {
            return;
        }
        if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
            noteShown(sprite, kBoardFrames, names);
            noteShown(sprite, kSignFrames, names);
        }
        for (Node* child : node->getChildren()) {
            walk(child);
        }
    };
    walk(root);
    return names;
}

bool isBoard(const Node* node)
{
    return showsOneOf(node, kBoardFrames);
}

// The buttons whose frame carries their text.
bool isFramedButton(const Node* node)
{
    return dynamic_cast<const dzBigButton*>(node) || dynamic_cast<const dzSmallButton*>(node)
        || dynamic_cast<const dzImageButton*>(node) || dynamic_cast<const dzNumberButton*>(node)
        || dynamic_cast<const dzGameModeButton*>(node) || dynamic_cast<const dzChallengeButton*>(node);
}

void collect(Node* node, std::vector<Label*>& labels, std::vector<Node*>& boards)
{
    if (auto* label = dynamic_cast<Label*>(node)) {
        labels.push_back(label);
    }
    if (isBoard(node)) {
        boards.push_back(node);
    }
    for (Node* child : node->getChildren()) {
        collect(child, labels, boards);
    }
}

std::string nameOf(const Node* node)
{
    return typeid(*node).name();
}

// What one layout check looked at.
struct Checked {
    int boards = 0;
    int labels = 0;
};

// Checks every shown label of the subtree against the box that carries it and
// every board against the visible area; each fault is one failure naming the text.
Checked checkLayout(Node* root, Scroll scroll)
{
    Checked checked;
    std::vector<Label*> labels;
    std::vector<Node*> boards;
    collect(root, labels, boards);
    for (Node* board : boards) {
        if (shown(board)) {
            ++checked.boards;
            if (showsOneOf(board, kWindowBoards)) {
                EXPECT_TRUE(inside(kVisible, worldBox(board)))
                    << "board " << describe(worldBox(board)) << " leaves part of the visible area "
                    << describe(kVisible) << " uncovered";
            } else {
                EXPECT_TRUE(inside(worldBox(board), kVisible))
                    << "board " << describe(worldBox(board)) << " leaves the visible area "
                    << describe(kVisible);
            }
        }
    }
    for (Label* label : labels) {
        Rect ink;
        if (!shown(label) || label->getString().empty() || label->getDisplayedOpacity() == 0 || !inkBox(label, ink)) {
            continue;
        }
        const std::string text = "'" + label->getString() + "' " + describe(ink);
        const Node* container = nullptr;
        bool hidden = false;
        for (Node* up = label->getParent(); up && !container; up = up->getParent()) {
            if (isFramedButton(up) || isBoard(up) || showsOneOf(up, kSignFrames)) {
                container = up;
            } else if (auto* clip = dynamic_cast<ClippingNode*>(up)) {
                if (!clip->getStencil()) {
                    continue;
                }
                const Rect area = clipArea(clip);
                if (!overlaps(ink, area)) {
                    hidden = true;
                    break;
                }
                Rect across = area;
                if (scroll == Scroll::Horizontal) {
                    across = Rect(ink.getMinX(), area.getMinY(), ink.size.width, area.size.height);
                } else {
                    across = Rect(area.getMinX(), ink.getMinY(), area.size.width, ink.size.height);
                }
                EXPECT_TRUE(inside(ink, across)) << text << " is cut by its clip " << describe(area);
                ink = intersect(ink, area);
            }
        }
        if (hidden) {
            continue;
        }
        ++checked.labels;
        if (container) {
            EXPECT_TRUE(inside(ink, worldBox(container)))
                << text << " leaves its " << nameOf(container) << " " << describe(worldBox(container));
        }
        EXPECT_TRUE(inside(ink, kVisible)) << text << " leaves the visible area";
    }
    return checked;
}

// The shown sprites of the subtree that show the frame; a frame missing from
// the cache fails, so a renamed frame cannot make a check vanish.
std::vector<Sprite*> spritesShowing(Node* root, const char* name)
{
    std::vector<Sprite*> found;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    EXPECT_NE(frame, nullptr) << "no sprite frame '" << name << "'";
    if (!frame) {
        return found;
    }
    std::function<void(Node*)> walk = [&](Node* node) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (sprite && shown(sprite) && sprite->isFrameDisplayed(frame)) {
            found.push_back(sprite);
        }
        for (Node* child : node->getChildren()) {
            walk(child);
        }
    };
    walk(root);
    return found;
}

// The shown labels of the subtree with the ink they draw.
std::vector<std::pair<Label*, Rect>> inkedLabels(Node* root)
{
    std::vector<Label*> labels;
    std::vector<Node*> boards;
    collect(root, labels, boards);
    std::vector<std::pair<Label*, Rect>> inked;
    for (Label* label : labels) {
        Rect ink;
        if (shown(label) && !label->getString().empty() && label->getDisplayedOpacity() != 0 && inkBox(label, ink)) {
            inked.emplace_back(label, ink);
        }
    }
    return inked;
}

// The hub's captions and arrows on the map lie clear of the clouds, which
// draw over them.
void checkHubClouds(Node* root)
{
    auto* hub = dynamic_cast<dzArenaSelectScene*>(root);
    ASSERT_NE(hub, nullptr);
    const std::vector<Sprite*> clouds = spritesShowing(hub->mapNode, kCloudFrame);
    ASSERT_EQ(clouds.size(), 1u) << "the hub shows its clouds";
    const tvtest::FrameAlpha cloud(clouds.front(), kHubSheetImage);
    ASSERT_TRUE(cloud.ok()) << cloud.error();
    int looked = 0;
    for (const auto& [label, ink] : inkedLabels(hub->mapNode)) {
        ++looked;
        EXPECT_FALSE(cloud.coversAny(ink, kOpaque))
            << "'" << label->getString() << "' " << describe(ink) << " lies under the clouds";
    }
    std::function<void(Node*)> arrows = [&](Node* node) {
        auto* arrow = dynamic_cast<dzArrowButton*>(node);
        if (arrow && arrow->sprite && shown(arrow->sprite)) {
            ++looked;
            EXPECT_FALSE(cloud.coversAny(worldBox(arrow->sprite), kOpaque))
                << "an arrow " << describe(worldBox(arrow->sprite)) << " lies under the clouds";
        }
        for (Node* child : node->getChildren()) {
            arrows(child);
        }
    };
    arrows(hub->mapNode);
    if (shown(hub->modeSelector)) {
        EXPECT_GE(looked, 3) << "the selector's caption and its two arrows";
    }
}

// The credits' bars and list stand in the middle of the view, and the bars
// span the whole clip, so no line shows beside them.
void checkCreditsCentred(Node* root)
{
    auto* credits = dynamic_cast<dzCreditsScene*>(root);
    ASSERT_NE(credits, nullptr);
    const float middle = kVisible.getMinX() + kVisible.size.width / 2.0f;
    auto* clip = dynamic_cast<ClippingNode*>(credits->list->getParent());
    ASSERT_TRUE(clip && clip->getStencil()) << "the list scrolls inside a clip";
    const Rect area = clipArea(clip);
    for (const char* bar : { "TVL_menu_credits_fade_top.png", "TVL_menu_credits_fade_bottom.png" }) {
        const std::vector<Sprite*> found = spritesShowing(root, bar);
        ASSERT_EQ(found.size(), 1u) << bar;
        const Rect box = worldBox(found.front());
        EXPECT_NEAR((box.getMinX() + box.getMaxX()) / 2.0f, middle, 1.0f) << bar << " " << describe(box);
        EXPECT_TRUE(inside(box, kVisible)) << bar << " " << describe(box);
        EXPECT_TRUE(
            box.getMinX() <= area.getMinX() + kLayoutSlack && box.getMaxX() >= area.getMaxX() - kLayoutSlack)
            << bar << " " << describe(box) << " leaves the list's clip " << describe(area)
            << " open beside it";
    }
    for (dzArrowButton* arrow : { credits->upArrow, credits->downArrow }) {
        ASSERT_TRUE(arrow && arrow->sprite);
        EXPECT_FALSE(overlaps(worldBox(arrow->sprite), area))
            << "an arrow " << describe(worldBox(arrow->sprite)) << " lies over the list's clip " << describe(area);
    }
    const Vec2 list = credits->list->getParent()->convertToWorldSpace(credits->list->getPosition());
    EXPECT_NEAR(list.x, middle, 1.0f) << "the list's centre line";
    EXPECT_NEAR((area.getMinX() + area.getMaxX()) / 2.0f, middle, 1.0f) << "the clip " << describe(area);
}

// How far the texts beside a number keep from the window it shows in: three
// of the board's pixels.
constexpr float kNumberWindowGap = 6.0f;

// The window box of the light window a number button's board shows its
// number in, with the one-pixel frame drawn about it: the light pixels clear
// of the board's rim. False when the board shows none.
bool numberWindow(dzNumberButton* button, Rect& box)
{
    const tvtest::FrameAlpha frame(button->board, kMenuSheetImage);
    EXPECT_TRUE(frame.ok()) << frame.error();
    if (!frame.ok()) {
        return false;
    }
    const int rim = frame.height() / 8;
    int left = frame.width();
    int top = frame.height();
    int right = -1;
    int bottom = -1;
    for (int y = rim; y < frame.height() - rim; ++y) {
        for (int x = rim; x < frame.width() - rim; ++x) {
            const std::array<int, 4> pixel = frame.rgbaAt(x, y);
            if (pixel[0] >= 200 && pixel[1] >= 200 && pixel[2] >= 200 && pixel[3] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return false;
    }
    box = frame.pixelsBox(left - 1, top - 1, right + 1, bottom + 1);
    return true;
}

// The texts before and after every number button's number end a gap short of
// the window the number shows in, so neither reads as running into it.
void checkNumberTextsClear(Node* root)
{
    std::vector<dzNumberButton*> buttons;
    std::function<void(Node*)> walk = [&](Node* node) {
        auto* button = dynamic_cast<dzNumberButton*>(node);
        if (button && shown(button)) {
            buttons.push_back(button);
        }
        for (Node* child : node->getChildren()) {
            walk(child);
        }
    };
    walk(root);
    ASSERT_FALSE(buttons.empty()) << "the screen shows a number button";
    for (dzNumberButton* button : buttons) {
        Rect window;
        ASSERT_TRUE(numberWindow(button, window)) << "the board shows a window for the number";
        Rect before;
        Rect after;
        ASSERT_TRUE(inkBox(button->textBeforeLabel, before) && inkBox(button->textAfterLabel, after));
        EXPECT_LE(before.getMaxX() + kNumberWindowGap, window.getMinX())
            << "'" << button->textBeforeLabel->getString() << "' " << describe(before) << " keeps "
            << window.getMinX() - before.getMaxX() << " from the number's window " << describe(window)
            << ", not " << kNumberWindowGap;
        EXPECT_GE(after.getMinX(), window.getMaxX() + kNumberWindowGap)
            << "'" << button->textAfterLabel->getString() << "' " << describe(after) << " keeps "
            << after.getMinX() - window.getMaxX() << " from the number's window " << describe(window)
            << ", not " << kNumberWindowGap;
    }
}

// "layout_<screen>_<language>.png", the screen's name in letters and underscores.
std::string screenshotName(const std::string& screen, const std::string& language)
{
    std::string name = "layout_";
    for (char c : screen) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + language + ".png";
}

// A label of the shop's row is a price when a card's counter carries it.
bool isPrice(const Label* label)
{
    if (!dynamic_cast<const dzHUDCounter*>(label->getParent())) {
        return false;
    }
    for (const Node* up = label->getParent(); up; up = up->getParent()) {
        if (dynamic_cast<const dzMenuCard*>(up)) {
            return true;
        }
    }
    return false;
}

// Each text of the shop's row (the info text, the tiers' titles, status and
// condition lines, with their strikes) shows whole in the row's clip or is
// faded out, and one that fits the clip is shown: never cut, never gone for good.
void checkRowTexts(dzMenuShop* shop, const Rect& area)
{
    EXPECT_FALSE(shop->rowTexts.empty()) << "the row has texts";
    for (const dzShopRowText& text : shop->rowTexts) {
        Rect ink;
        if (!inkBox(text.label, ink)) {
            continue;
        }
        const std::string what = "'" + text.label->getString() + "' " + describe(ink);
        const int opacity = text.label->getDisplayedOpacity();
        EXPECT_TRUE(opacity == 0 || opacity == 255) << what << " is left half faded (" << opacity << ")";
        if (opacity > 0 && overlaps(ink, area)) {
            EXPECT_TRUE(inside(ink, area)) << what << " is cut by the row's clip " << describe(area);
        }
        // Well inside, so rounding never asks the shop for a text it rightly hid.
        if (inside(worldBox(text.label), area, -0.01f)) {
            EXPECT_EQ(opacity, 255) << what << " fits the row's clip " << describe(area)
                                    << " but is not shown";
        }
        if (text.strike) {
            EXPECT_EQ(text.strike->getDisplayedOpacity(), opacity) << what << ": its strike fades with it";
        }
    }
}

// No two texts of the shop's row share ink, so a tier's lines read apart
// whatever the accents above and the descenders below.
void checkRowTextsApart(dzMenuShop* shop)
{
    std::vector<std::pair<Label*, Rect>> inked;
    for (const dzShopRowText& text : shop->rowTexts) {
        Rect ink;
        if (inkBox(text.label, ink)) {
            inked.emplace_back(text.label, ink);
        }
    }
    EXPECT_GE(inked.size(), 5u) << "the info text and the tiers' lines";
    for (size_t i = 0; i < inked.size(); ++i) {
        for (size_t j = i + 1; j < inked.size(); ++j) {
            EXPECT_FALSE(overlaps(inked[i].second, inked[j].second))
                << "'" << inked[i].first->getString() << "' " << describe(inked[i].second) << " touches '"
                << inked[j].first->getString() << "' " << describe(inked[j].second);
        }
    }
}

// The shop's row as it rests: every price the clip lets through is whole, the
// texts of the row are whole or faded, no ornament crosses a text of the row,
// and the wallet's number lies beside its coin. Returns the prices seen and
// whether the info text was.
std::pair<int, bool> checkShop(dzMenuShop* shop, const std::string& info)
{
    const std::vector<Sprite*> ornaments = spritesShowing(shop, kOrnamentFrame);
    EXPECT_EQ(ornaments.size(), 2u) << "the shop's two ornaments";
    std::vector<Rect> solid;
    for (Sprite* ornament : ornaments) {
        const tvtest::FrameAlpha alpha(ornament, kShopSheetImage);
        Rect box;
        EXPECT_TRUE(alpha.ok()) << alpha.error();
        if (alpha.opaqueBox(kOpaque, box)) {
            solid.push_back(box);
        }
    }
    EXPECT_TRUE(shop->mask && shop->mask->getStencil());
    if (!shop->mask || !shop->mask->getStencil()) {
        return { 0, false };
    }
    const Rect area = clipArea(shop->mask);
    checkRowTexts(shop, area);
    int prices = 0;
    bool infoSeen = false;
    for (const auto& [label, ink] : inkedLabels(shop->cardRow)) {
        if (!overlaps(ink, area)) {
            continue;
        }
        const std::string text = "'" + label->getString() + "' " + describe(ink);
        const bool price = isPrice(label);
        const bool isInfo = label->getString() == info;
        if (price || isInfo) {
            EXPECT_TRUE(inside(ink, area)) << text << " is cut by the row's clip " << describe(area);
            prices += price ? 1 : 0;
            infoSeen |= isInfo;
        }
        const Rect seen = intersect(ink, area);
        for (const Rect& ornament : solid) {
            EXPECT_FALSE(overlaps(seen, ornament)) << text << " is crossed by an ornament " << describe(ornament);
        }
    }
    tvtest::expectNumberClearOfIcon(shop->wallet, "the wallet");
    return { prices, infoSeen };
}

// The shop as it opens: its texts against its mask and its ornaments.
void checkShopAtRest(Node* root)
{
    auto* shop = dynamic_cast<dzMenuShop*>(root);
    ASSERT_NE(shop, nullptr);
    checkShop(shop, dzLocalization::getInstance()->getText("shop_cards_info_text"));
}

// A view of the leaderboards with names as long as the storefront gives them.
class LongNamesView : public dzLeaderboard {
public:
    explicit LongNamesView(const std::string& title)
    {
        _title = title;
        _requestType = Global;
        const char* names[] = { "Maximilian-Alexander von Tovsholtsberg", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
            "Ж", "Player with a rather long name indeed" };
        for (int i = 0; i < 10; ++i) {
            Entry entry;
            entry.name = names[i % 4];
            entry.score = 999999 - i;
            entry.globalRank = 99990 + i;
            entry.index = i;
            entry.isCurrentUser = i == 3;
            _entries.push_back(entry);
        }
    }
};

class ScreenLayoutTest : public tvtest::CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        dzStats::resetInstance(true)->update(1.0f / 60.0f);
        manager = new dzGmArcadeManager();
        manager->barrelsGrabbed = 9999999;
        manager->coinsCollected = 9999999;
        manager->elapsed = 99999.0f;
        grid.init(32, 32, 960, 640, 0, 0);
        coinsBefore = getTotalCurrency();
        // The test window as wide as the game's, drawn whole, so a screenshot
        // shows all the checks measured.
        ASSERT_TRUE(tvtest::resizeGLWindow(kWindowWidth, kWindowHeight));
        _director->setProjection(engine::Director::Projection::_2D);
    }
    void TearDown() override
    {
        controller.clear();
        if (extra) {
            extra->removeFromParent();
        }
        frame();
        delete manager;
        setTotalCurrency(coinsBefore);
        for (dzLeaderboard* view : views) {
            view->release();
        }
        dzLeaderBoards::destroyInstance();
        dzStats::resetInstance(false);
        CampaignTest::TearDown();
        EXPECT_TRUE(tvtest::resizeGLWindow(tvtest::kGLWindowWidth, tvtest::kGLWindowHeight));
    }

public:
    static constexpr int kWindowWidth = static_cast<int>(tvtest::MenuStage::kWindowWidth);
    static constexpr int kWindowHeight = static_cast<int>(tvtest::MenuStage::kWindowHeight);

    // Writes the whole window as `name` when screenshots are asked for, after
    // checking that the frame was drawn over the whole window: its buffer, its
    // viewport and its projection reach the window's top right corner.
    void screenshot(const std::string& name)
    {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(tvtest::glWindow(), &width, &height);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        Vec3 corner(static_cast<float>(kWindowWidth), static_cast<float>(kWindowHeight), 0.0f);
        _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION).transformPoint(&corner);
        EXPECT_TRUE(width == kWindowWidth && height == kWindowHeight && viewport[2] == kWindowWidth
            && viewport[3] == kWindowHeight && std::abs(corner.x - 1.0f) < 1e-3f && std::abs(corner.y - 1.0f) < 1e-3f)
            << name << ": a " << width << " x " << height << " buffer, a " << viewport[2] << " x " << viewport[3]
            << " viewport, the window's corner drawn at (" << corner.x << ", " << corner.y << ")";
        EXPECT_TRUE(tvtest::saveScreenshot(name, kWindowWidth, kWindowHeight)) << name;
    }
    // Pushes a screen on the stack; null stays null.
    Node* push(dzMenuScene* screen)
    {
        if (screen) {
            controller.push(screen);
        }
        return screen;
    }
    // Adds a layer of its own to the test scene.
    Node* add(Node* layer)
    {
        if (layer) {
            _scene->addChild(layer);
            extra = layer;
        }
        return layer;
    }
    // Challenge `number` of the arena as the current round.
    static void playChallenge(int arena, int number) { play(arena, number); }
    // A fresh "save.sav" with the two arenas in these states (0 locked, 1 won
    // but not yet shown, 2 open) and the first `won` challenges completed.
    static void progress(int arenaTwo, int arenaThree, int won)
    {
        freshSave();
        dzSettingsFile* save = dzSettingsManager::getInstance()->getFile("save.sav");
        save->setInt("Arena_Two", arenaTwo);
        save->setInt("Arena_Three", arenaThree);
        for (int n = 1; n <= won; ++n) {
            complete({ n });
        }
    }
    // The hub on the test scene; `lefts` steps of the highlight to the left.
    Node* hub(int arena, int mode, bool returning, int lefts = 0)
    {
        Node* layer = add(dzArenaSelectScene::create(arena, mode, returning));
        for (int i = 0; i < lefts; ++i) {
            frames(30);
            tap(kDzControlMenuLeft);
        }
        return layer;
    }
    // The arcade card selector over the bare grid with these cards owned.
    Node* cardMachine(int ownedCount, int coins)
    {
        cards.ownedCards.clear();
        cards.deck.clear();
        for (int card = 0; card < ownedCount; ++card) {
            cards.ownedCards.push_back(static_cast<kDzCardType>(card));
        }
        setTotalCurrency(coins);
        return add(dzMenuArcadeCardShuffle::create(&cards, nullptr, &grid, nullptr));
    }
    void close()
    {
        controller.clear();
        if (extra) {
            extra->removeFromParent();
            extra = nullptr;
        }
        frame();
    }

    dzGmArcadeManager* manager = nullptr;
    gbxGrid grid;
    dzCardManager cards;
    int coinsBefore = 0;
    std::vector<dzLeaderboard*> views;
    Node* extra = nullptr;
};

struct Screen {
    Screen(const char* name, std::function<Node*(ScreenLayoutTest&)> open, Scroll scroll,
        std::vector<const char*> boards, std::function<void(Node*)> check = nullptr)
        : name(name)
        , open(std::move(open))
        , scroll(scroll)
        , boards(std::move(boards))
        , check(std::move(check))
    {
    }

    const char* name;
    std::function<Node*(ScreenLayoutTest&)> open;
    Scroll scroll;
    // The frames of the boards and signs the screen shows at rest, no more and
    // no fewer (kNoBoard for a screen of buttons alone).
    std::vector<const char*> boards;
    // What else the screen must keep clear.
    std::function<void(Node*)> check;
};

// The five languages, one test each, so they run side by side.
const char* const kLanguages[] = { "en", "de", "es", "fr", "ru" };

std::string languageName(const ::testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

class ScreenLayoutTable : public ScreenLayoutTest, public ::testing::WithParamInterface<const char*> {
protected:
    Node* open(const Screen& screen) { return screen.open(*this); }
    std::vector<Screen> screens();
};

class ScreenLayoutShop : public ScreenLayoutTest, public ::testing::WithParamInterface<const char*> { };

// The priciest card of the catalogue on its page, with the question to buy it open.
Node* openPurchaseQuestion(dzMenuScene*& page)
{
    dzCardCatalogueEntry* priciest = nullptr;
    int index = 0;
    int at = 0;
    for (dzCardCatalogueEntry* entry : dzCardCatalogue::getInstance()->getAllEntries()) {
        entry->state = dzCardCatalogueEntry::Available;
        if (!priciest || entry->price > priciest->price) {
            priciest = entry;
            at = index;
        }
        ++index;
    }
    dzShopCardSlot slot;
    slot.index = static_cast<int16_t>(at);
    slot.entry = priciest;
    auto* details = dzMenuShopDetails::create(slot, false);
    page = details;
    return details;
}

std::vector<Screen> ScreenLayoutTable::screens()
{
    return {
        { "main menu", [](ScreenLayoutTest& t) { return t.push(dzMenuMainMenu::create()); },
            Scroll::Horizontal, kNoBoard },
        { "settings", [](ScreenLayoutTest& t) { return t.push(dzMenuSettings::create()); },
            Scroll::Horizontal, { "TVL_menu_board_pause.png" } },
        { "settings page", [](ScreenLayoutTest& t) { return t.push(dzMenuSettings::createForMainMenu()); },
            Scroll::Horizontal, { kSettingsBoard } },
        { "pause", [](ScreenLayoutTest& t) { return t.push(dzMenuPause::create()); }, Scroll::Horizontal,
            { "TVL_menu_board_pause.png" } },
        { "campaign", [](ScreenLayoutTest& t) { return t.push(dzMenuCampaign::create(0)); },
            Scroll::Horizontal, kNoBoard },
        { "multiplayer", [](ScreenLayoutTest& t) { return t.push(dzMenuMultiplayerType::create()); },
            Scroll::Horizontal, kNoBoard },
        { "versus buttons", [](ScreenLayoutTest& t) { return t.push(dzMenuVersusButtonSelect::create()); },
            Scroll::Horizontal, kNoBoard, checkNumberTextsClear },
        { "arcade game over",
            [](ScreenLayoutTest& t) { return t.push(dzMenuArcadeGameOver::create(t.manager, false)); },
            Scroll::Horizontal, { "TVL_menu_board_arcade_gameover.png" } },
        { "leaderboards",
            [](ScreenLayoutTest& t) {
                auto* view = new LongNamesView(
                    dzLocalization::getInstance()->getText("leaderboard_national_top_100") + " [SE]");
                t.views.push_back(view);
                return t.push(dzMenuArcadeLeaderboards::create(t.manager, { view }));
            },
            Scroll::Horizontal, { "TVL_menu_board_leaderboard_2.png" } },
        { "co-op game over", [](ScreenLayoutTest& t) { return t.push(dzMenuCoopButtonsGameOver::create()); },
            Scroll::Horizontal, { "TVL_menu_board_coop_gameover.png" } },
        { "versus game over",
            [](ScreenLayoutTest& t) { return t.push(dzMenuVersusButtonsGameOver::create()); },
            Scroll::Horizontal, { "TVL_menu_board_vs_gameover.png" }, checkNumberTextsClear },
        { "challenge failed",
            [](ScreenLayoutTest& t) {
                auto* board = new dzMenuChallengeFailed();
                if (!board->init()) {
                    delete board;
                    return static_cast<Node*>(nullptr);
                }
                board->autorelease();
                return t.push(board);
            },
            Scroll::Horizontal, { "TVL_menu_board_challenge_fail.png" } },
        { "challenge won",
            [](ScreenLayoutTest& t) {
                ScreenLayoutTest::playChallenge(0, 3);
                return t.push(dzMenuChallengeSucceeded::create());
            },
            Scroll::Horizontal, { "TVL_menu_board_challenge_succes.png" } },
        { "tenth challenge won",
            [](ScreenLayoutTest& t) {
                ScreenLayoutTest::playChallenge(1, 10);
                return t.push(dzMenuChallengeSucceeded::create());
            },
            Scroll::Horizontal, { "TVL_menu_board_challenge_succes_ten.png" } },
        { "shop", [](ScreenLayoutTest& t) { return t.push(dzMenuShop::create(0)); }, Scroll::Horizontal,
            { "TVL_menu_board_shop_2.png" }, checkShopAtRest },
        { "shop's last tier", [](ScreenLayoutTest& t) { return t.push(dzMenuShop::create(13)); },
            Scroll::Horizontal, { "TVL_menu_board_shop_2.png" }, checkShopAtRest },
        { "card page",
            [](ScreenLayoutTest& t) {
                dzMenuScene* page = nullptr;
                openPurchaseQuestion(page);
                return t.push(page);
            },
            Scroll::Horizontal, { "TVL_menu_board_shop_2.png" } },
        { "purchase question",
            [](ScreenLayoutTest& t) {
                dzMenuScene* page = nullptr;
                openPurchaseQuestion(page);
                auto* details = static_cast<dzMenuShopDetails*>(t.push(page));
                if (details) {
                    details->confirmPurchase(details->buyButton);
                }
                return static_cast<Node*>(details);
            },
            Scroll::Horizontal, { "TVL_menu_board_dialog.png", "TVL_menu_board_shop_2.png" } },
        { "collection", [](ScreenLayoutTest& t) { return t.push(dzMenuCollection::create()); },
            Scroll::Horizontal, { "TVL_menu_board_shop_2.png" } },
        { "credits", [](ScreenLayoutTest& t) { return t.add(dzCreditsScene::create()); }, Scroll::Vertical,
            { kSettingsBoard }, checkCreditsCentred },
        { "title", [](ScreenLayoutTest& t) { return t.add(dzTitleScreen::create()); }, Scroll::Horizontal,
            kNoBoard },
        { "hub with arcade",
            [](ScreenLayoutTest& t) {
                progress(0, 0, 0);
                return t.hub(0, 0, false);
            },
            Scroll::Horizontal, { kSelectorFrame }, checkHubClouds },
        { "hub on arena two",
            [](ScreenLayoutTest& t) {
                progress(2, 2, 0);
                return t.hub(1, 0, false);
            },
            Scroll::Horizontal, { kSelectorFrame }, checkHubClouds },
        { "hub on arena three",
            [](ScreenLayoutTest& t) {
                progress(2, 2, 0);
                return t.hub(2, 1, false);
            },
            Scroll::Horizontal, { kSelectorFrame }, checkHubClouds },
        { "hub on the card shop",
            [](ScreenLayoutTest& t) {
                progress(2, 2, 0);
                return t.hub(0, 0, false, 1);
            },
            Scroll::Horizontal, { kSelectorFrame }, checkHubClouds },
        { "hub on the entrance",
            [](ScreenLayoutTest& t) {
                progress(2, 2, 0);
                return t.hub(0, 0, false, 2);
            },
            Scroll::Horizontal, { kSelectorFrame }, checkHubClouds },
        { "hub unlocking arena two with the new offer",
            [](ScreenLayoutTest& t) {
                progress(1, 0, 10);
                return t.hub(0, 1, false);
            },
            Scroll::Horizontal, { kSelectorFrame, "TVL_menu_ribbon.png" }, checkHubClouds },
        { "hub's campaign list of arena two",
            [](ScreenLayoutTest& t) {
                progress(2, 0, 13);
                return t.hub(1, 1, true);
            },
            Scroll::Horizontal, kNoBoard, checkHubClouds },
        { "hub's campaign list of arena three",
            [](ScreenLayoutTest& t) {
                progress(2, 2, 20);
                return t.hub(2, 1, true);
            },
            Scroll::Horizontal, kNoBoard, checkHubClouds },
        { "hub's multiplayer menu",
            [](ScreenLayoutTest& t) {
                progress(2, 2, 0);
                return t.hub(1, 2, true);
            },
            Scroll::Horizontal, kNoBoard, checkHubClouds },
        { "card machine", [](ScreenLayoutTest& t) { return t.cardMachine(6, 9999999); }, Scroll::Horizontal,
            { "TVL_card_selector_sign_cost.png", "TVL_card_selector_sign_wallet.png" } },
        { "card machine out of service", [](ScreenLayoutTest& t) { return t.cardMachine(5, 0); },
            Scroll::Horizontal, { "TVL_card_selector_sign_cost.png", "TVL_card_selector_sign_wallet.png" } },
        { "card slots with the hint", [](ScreenLayoutTest& t) { return t.cardMachine(3, 100); },
            Scroll::Horizontal, kNoBoard },
    };
}

TEST_P(ScreenLayoutTable, EveryTextFitsItsBoxAndEveryBoardRestsOnScreen)
{
    const char* language = GetParam();
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(std::string(screen.name) + " in " + language);
        dzLocalization::getInstance()->setLanguage(language);
        Node* root = open(screen);
        ASSERT_NE(root, nullptr);
        // Past every drop-in, pop-in and first flip.
        frames(90);
        EXPECT_EQ(boardsShown(root), std::set<std::string>(screen.boards.begin(), screen.boards.end()))
            << "the boards and signs it shows";
        const Checked checked = checkLayout(root, screen.scroll);
        EXPECT_GT(checked.labels, 0) << "no text was checked";
        if (screen.check) {
            screen.check(root);
        }
        screenshot(screenshotName(screen.name, language));
        close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTable, ::testing::ValuesIn(kLanguages), languageName);

// The shop's texts stay whole (or faded out while the clip would cut them) and
// uncrossed at rest and after every step to the end of the row and back.
TEST_P(ScreenLayoutShop, TextsStayWholeAtEveryStep)
{
    // Every card on offer, so every card shows its price.
    for (dzCardCatalogueEntry* entry : dzCardCatalogue::getInstance()->getAllEntries()) {
        entry->state = dzCardCatalogueEntry::Available;
    }
    const char* language = GetParam();
    SCOPED_TRACE(language);
    dzLocalization::getInstance()->setLanguage(language);
    auto* shop = static_cast<dzMenuShop*>(push(dzMenuShop::create(0)));
    ASSERT_NE(shop, nullptr);
    frames(60);
    const std::string info = dzLocalization::getInstance()->getText("shop_cards_info_text");
    const int last = static_cast<int>(shop->slots.size()) - 1;
    ASSERT_GT(last, 0);
    const auto [restPrices, restInfo] = checkShop(shop, info);
    EXPECT_GE(restPrices, 3) << "at rest";
    EXPECT_TRUE(restInfo) << "the info text shows at rest";
    checkRowTextsApart(shop);
    for (int step = 1; step <= 2 * last; ++step) {
        SCOPED_TRACE("after step " + std::to_string(step) + (step <= last ? " right" : " back left"));
        tap(step <= last ? kDzControlMenuRight : kDzControlMenuLeft);
        frames(20);
        EXPECT_EQ(shop->currentIndex, step <= last ? step : 2 * last - step);
        const auto [prices, infoSeen] = checkShop(shop, info);
        EXPECT_GE(prices, 2);
        if (step == 2 * last) {
            EXPECT_TRUE(infoSeen) << "the info text is back beside the first card";
        }
        if (step == 1 || step == last) {
            screenshot("layout_shop_step_" + std::to_string(step) + "_" + language + ".png");
        }
    }
    close();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutShop, ::testing::ValuesIn(kLanguages), languageName);

// The window boxes of the stripes across a frame: runs of its pixel rows that
// are dark (well below the frame's most common colour) across most of its width.
std::vector<Rect> stripesOf(const tvtest::FrameAlpha& frame)
{
    auto luminance
        = [](const std::array<int, 4>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
    std::map<std::array<int, 4>, int> counts;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            ++counts[frame.rgbaAt(x, y)];
        }
    }
    const auto fill = std::max_element(
        counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const double fillLuminance = fill == counts.end() ? 0.0 : luminance(fill->first);
    // A row counts as dark across when four fifths of its pixels are dark.
    auto darkAcross = [&](int y) {
        int dark = 0;
        for (int x = 0; x < frame.width(); ++x) {
            const std::array<int, 4> pixel = frame.rgbaAt(x, y);
            dark += pixel[3] > 128 && luminance(pixel) < 0.7 * fillLuminance ? 1 : 0;
        }
        return dark * 5 >= frame.width() * 4;
    };
    std::vector<Rect> stripes;
    for (int y = 0; y < frame.height(); ++y) {
        if (!darkAcross(y)) {
            continue;
        }
        const int top = y;
        while (y + 1 < frame.height() && darkAcross(y + 1)) {
            ++y;
        }
        stripes.push_back(frame.rowsBox(top, y));
    }
    return stripes;
}

// Every campaign tile's number, in each state the tile can show (open, won,
// selected, pressed, locked), lies clear of the stripes across the tile's
// frame, so no tile's number is struck through.
TEST_F(ScreenLayoutTest, NoStripeCrossesACampaignTilesNumberInAnyState)
{
    // Arena one won, arena two half won, arena three locked beyond its first.
    progress(2, 2, 15);
    const char* const states[]
        = { "_normal.png", "_selected.png", "_pressed.png", "_disabled.png", "_disabled_selected.png" };
    for (int arena = 0; arena < 3; ++arena) {
        SCOPED_TRACE("arena " + std::to_string(arena + 1));
        Node* menu = push(dzMenuCampaign::create(arena));
        ASSERT_NE(menu, nullptr);
        frames(40);
        std::vector<dzChallengeButton*> tiles;
        std::function<void(Node*)> walk = [&](Node* node) {
            if (auto* tile = dynamic_cast<dzChallengeButton*>(node)) {
                tiles.push_back(tile);
            }
            for (Node* child : node->getChildren()) {
                walk(child);
            }
        };
        walk(menu);
        ASSERT_EQ(tiles.size(), 10u);
        for (dzChallengeButton* tile : tiles) {
            ASSERT_TRUE(tile->sprite && tile->label);
            Rect ink;
            ASSERT_TRUE(inkBox(tile->label, ink));
            for (const char* state : states) {
                const std::string name = std::string("TVL_menu_btn_campaign") + state;
                ASSERT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), nullptr) << name;
                tile->sprite->setSpriteFrame(name);
                const tvtest::FrameAlpha frame(tile->sprite, kMenuSheetImage);
                ASSERT_TRUE(frame.ok()) << frame.error();
                for (const Rect& stripe : stripesOf(frame)) {
                    EXPECT_FALSE(overlaps(ink, stripe))
                        << "'" << tile->label->getString() << "' " << describe(ink)
                        << " is crossed by a stripe " << describe(stripe) << " of " << name;
                }
            }
        }
        close();
    }
}

TEST_F(ScreenLayoutTest, CreditsScrollUnderTheTitleBarInsideTheirClip)
{
    auto* credits = static_cast<dzCreditsScene*>(add(dzCreditsScene::create()));
    ASSERT_NE(credits, nullptr);
    frame();
    auto* clip = dynamic_cast<ClippingNode*>(credits->list->getParent());
    ASSERT_NE(clip, nullptr) << "the list scrolls inside a clip";
    ASSERT_NE(clip->getStencil(), nullptr);
    const Rect area = clipArea(clip);
    Rect title;
    ASSERT_TRUE(inkBox(credits->title, title));
    EXPECT_LE(area.getMaxY(), title.getMinY()) << "clip " << describe(area) << ", title " << describe(title);
    EXPECT_TRUE(inside(area, kVisible)) << describe(area);
}

} // namespace
