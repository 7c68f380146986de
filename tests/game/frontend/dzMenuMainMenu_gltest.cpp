/*
 * Tests the main menu screen inside its dzMainMenuScene host: where its four buttons sit, left and
 * right moves without wrap, the scene and transition each button opens, how the settings and
 * credits scenes lead back, that Exit ends the director, and how sprite sheets are dropped on
 * entering and leaving. The fixture adds a host to _scene, runs one frame, then finds the
 * dzMenuMainMenu on top of the host's controller and the first dzMenu among its children. The
 * button and selectedColumn helpers read that grid by column. showMainMenu swaps in a fresh host
 * through replaceScene, so each case can begin from an untouched menu.
 */
#include "game/frontend/dzMenuMainMenu.h"

#include "engine/rendering/TextureCache.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionCrossFade.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "engine/scenegraph/transitions/TransitionSlideInL.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzCreditsScene.h"
#include "game/frontend/dzTitleScreen.h"
#include "game/ui/widgets/dzBigButton.h"
#include "tests/game/frontend/FrontEndTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace {

using namespace engine;

// The main menu as the title leaves it: its host scene alone on the director's stack.
class dzMenuMainMenuTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first; _scene, _director, tap, frame and incoming used in this file
        // all come from FrontEndTest.
        FrontEndTest::SetUp();
        withResidentSheets();
        host = dzMainMenuScene::create();
        ASSERT_NE(host, nullptr);
        _scene->addChild(host);
        // One frame is run before the lookup; findMenu expects the menu to be on the host's
        // controller by then.
        frame();
        findMenu();
    }

    void findMenu()
    {
        // The dynamic_cast yields null when the top screen is of another type. Because ASSERT_NE
        // is a fatal gtest assertion inside a void helper, a failure returns from findMenu only,
        // and the calling test goes on.
        menu = dynamic_cast<dzMenuMainMenu*>(host->controller.top());
        ASSERT_NE(menu, nullptr);
        grid = findChild<dzMenu>(menu);
        ASSERT_NE(grid, nullptr);
    }
    // A new main menu in a scene of its own, at once.
    void showMainMenu()
    {
        // The old host, menu and grid pointers are all overwritten by this call and the findMenu
        // below.
        Scene* scene = Scene::create();
        host = dzMainMenuScene::create();
        scene->addChild(host);
        _director->replaceScene(scene);
        frame();
        findMenu();
    }

    // Only direct children are searched, in getChildren order. The first child of type T is
    // returned, or null if there is none.
    template <typename T> static T* findChild(Node* parent)
    {
        for (Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // The first cell whose column matches wins, whatever its row. The result is null if no cell
    // has that column or if its item is not a dzBigButton.
    dzBigButton* button(int column) const
    {
        for (const auto& cell : grid->cells) {
            if (cell->column == column) {
                return dynamic_cast<dzBigButton*>(cell->item);
            }
        }
        return nullptr;
    }
    // Returns -1 when no cell is current, so a missing selection cannot pass as column 0.
    int selectedColumn() const { return grid->currentCell ? grid->currentCell->column : -1; }
    dzMainMenuScene* host = nullptr;
    dzMenuMainMenu* menu = nullptr;
    dzMenu* grid = nullptr;
};

TEST_F(dzMenuMainMenuTest, FourLabelledButtonsInOneRowAtTheirWindowPoints)
{
    const char* texts[] = { "Play", "Settings", "Credits", "Exit" };
    const float x[] = { 245, 463, 679, 897 };
    EXPECT_EQ(grid->getLocalZOrder(), 2);
    EXPECT_FALSE(grid->wrapColumns);
    for (int column = 0; column < 4; ++column) {
        dzBigButton* item = button(column);
        ASSERT_NE(item, nullptr) << column;
        EXPECT_EQ(item->label->getString(), texts[column]);
        const Size& size = item->getContentSize();
        // Converting the midpoint of the content size to world space gives the button's centre in
        // window points, whatever its anchor or parent transforms.
        const Vec2 centre = item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        EXPECT_NEAR(centre.x, x[column], 0.5f) << texts[column];
        EXPECT_NEAR(centre.y, 86.0f, 0.5f) << texts[column];
    }
    // The first button, Play, is current when the menu opens.
    EXPECT_EQ(selectedColumn(), 0);
}

TEST_F(dzMenuMainMenuTest, MovesStopAtBothEndsAndBackDoesNothing)
{
    struct Case {
        std::vector<kDzControl> taps;
        int column;
    };
    // The cases run in order with no reset, so each one starts where the last one ended. Three
    // Rights from 0 reach 3. One more Right stays at 3, and Up, Down and Back leave it there. Then
    // four Lefts from 3 give 2, 1, 0, 0.
    const Case cases[] = {
        { { kDzControlMenuLeft }, 0 },
        { { kDzControlMenuRight, kDzControlMenuRight, kDzControlMenuRight }, 3 },
        { { kDzControlMenuRight }, 3 },
        { { kDzControlMenuUp, kDzControlMenuDown }, 3 },
        { { kDzControlBack }, 3 },
        { { kDzControlMenuLeft, kDzControlMenuLeft, kDzControlMenuLeft, kDzControlMenuLeft }, 0 },
    };
    for (const Case& c : cases) {
        for (kDzControl control : c.taps) {
            tap(control);
        }
        // The selection is read only after a frame has run following the taps.
        frame();
        EXPECT_EQ(selectedColumn(), c.column);
    }
    // A null incoming node while _scene is still the running scene means that no button began a
    // scene change.
    EXPECT_EQ(incoming<Node>(), nullptr) << "nothing left the menu";
    EXPECT_EQ(_director->getRunningScene(), _scene);
}

TEST_F(dzMenuMainMenuTest, EachButtonLeadsToItsSceneThroughItsTransition)
{
    struct Case {
        int column;
        const std::type_info& transition;
        float seconds;
        std::function<bool(Node*)> isTarget;
    };
    // Column 3 (Exit) has no case here because it ends the director; ExitEndsTheDirector covers
    // it.
    const Case cases[] = {
        { 0, typeid(TransitionFade), 0.35f,
            [](Node* layer) {
                auto* hub = dynamic_cast<dzArenaSelectScene*>(layer);
                // Play opens the hub with arena 0 and mode index 1 and not marked as returning.
                // The pause menu's way to the hub expects isReturning to be true instead.
                return hub && hub->getArena() == 0 && hub->getModeIndex() == 1 && !hub->isReturning();
            } },
        { 1, typeid(TransitionSlideInT), 0.3f, [](Node* layer) { return dynamic_cast<dzSettingsScene*>(layer); } },
        { 2, typeid(TransitionSlideInT), 0.3f, [](Node* layer) { return dynamic_cast<dzCreditsScene*>(layer); } },
    };
    for (const Case& c : cases) {
        // Each case needs a fresh menu, because the previous case's button has already moved the
        // director to another scene.
        showMainMenu();
        button(c.column)->activate();
        frame();
        TransitionScene* transition = nullptr;
        // incoming returns the new scene's layer and fills in the transition through the
        // out-parameter.
        Node* layer = incoming<Node>(&transition);
        ASSERT_NE(transition, nullptr) << c.column;
        // typeid on the dereferenced pointer gives the dynamic type, so the transition must be
        // exactly that class and not a subclass of it.
        EXPECT_EQ(typeid(*transition), c.transition) << c.column;
        EXPECT_FLOAT_EQ(transition->getDuration(), c.seconds) << c.column;
        EXPECT_TRUE(c.isTarget(layer)) << c.column;
        // The transition gets 40 frames to complete before the next case replaces the scene.
        frames(40);
    }
}

TEST_F(dzMenuMainMenuTest, TheStandInsLeadBackToTheMainMenu)
{
    struct Case {
        const char* name;
        std::function<Node*()> make;
        const std::type_info& transition;
        float seconds;
    };
    // Both scenes go back through TransitionSlideInB at 0.3 s, while the main menu opens them with
    // TransitionSlideInT.
    const Case cases[] = {
        { "settings", [] { return dzSettingsScene::create(); }, typeid(TransitionSlideInB), 0.3f },
        { "credits", [] { return dzCreditsScene::create(); }, typeid(TransitionSlideInB), 0.3f },
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        scene->addChild(c.make());
        _director->replaceScene(scene);
        frame();
        // The back control answers as the back button.
        tap(kDzControlBack);
        frame();
        TransitionScene* transition = nullptr;
        // The incoming scene must be a dzMainMenuScene, found through the same transition that is
        // checked below.
        EXPECT_NE(incoming<dzMainMenuScene>(&transition), nullptr) << c.name;
        ASSERT_NE(transition, nullptr) << c.name;
        EXPECT_EQ(typeid(*transition), c.transition) << c.name;
        EXPECT_FLOAT_EQ(transition->getDuration(), c.seconds) << c.name;
        frames(40);
    }
}

TEST_F(dzMenuMainMenuTest, ExitEndsTheDirector)
{
    // Three Rights move the selection from Play at column 0 to Exit at column 3.
    tap(kDzControlMenuRight);
    tap(kDzControlMenuRight);
    tap(kDzControlMenuRight);
    tap(kDzControlConfirm);
    // The director still exists right after Confirm and is gone only once a frame has run, so Exit
    // takes effect on the next frame.
    ASSERT_NE(Director::existingInstance(), nullptr);
    frame();
    EXPECT_EQ(Director::existingInstance(), nullptr);
}

TEST_F(dzMenuMainMenuTest, EnteringDropsWhatOnlyTheCachesHoldAndLeavingDropsItsSheet)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = _director->getTextureCache();
    // One sheet left behind by an earlier screen; a picture and a movie still shown by the outgoing scene.
    frames->addSpriteFramesWithFile("spritesheets/menu/TVL_menu_card_shuffle.plist");
    // The title screen's sheet is then put in use by a sprite and a movie on the running scene.
    // The card-shuffle sheet is only loaded and not used.
    frames->addSpriteFramesWithFile("spritesheets/menu/TVL_menu_titlescreen.plist");
    _scene->addChild(Sprite::createWithSpriteFrameName("TVL_titlescreen.png"));
    _scene->addChild(LWFNode::create(dzTitleScreen::kMovie));
    frame();
    // Texture keys are full paths under TOVSHOLT_RESOURCES_DIR, so lookups use the same prefix.
    const std::string sheets = TOVSHOLT_RESOURCES_DIR "spritesheets/menu/";
    ASSERT_NE(textures->getTextureForKey(sheets + "TVL_menu_card_shuffle.png"), nullptr);

    // Pushing a second main menu onto the same host is what triggers the purge. The card-shuffle
    // sheet, which only the caches hold, loses both its frames and its texture. The title screen's
    // sheet, still on screen, keeps both. The resident sheets and the main menu's own sheet are
    // present afterwards.
    host->controller.push(dzMenuMainMenu::create());
    EXPECT_EQ(frames->getSpriteFrameByName("TVL_card_lock_open_01.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey(sheets + "TVL_menu_card_shuffle.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey(sheets + "TVL_menu_titlescreen.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("TVL_titlescreen_banner.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("TVL_menu_btn_big_normal.png"), nullptr) << "resident sheets stay";
    EXPECT_NE(frames->getSpriteFrameByName("TVL_mainmenu_settings.png"), nullptr);

    // The host releases both main menus; the sheet's frames go with them.
    _scene->removeChild(host);
    // The frames of the main menu's sheet are gone only after the frame that follows removing the
    // host.
    frame();
    EXPECT_EQ(frames->getSpriteFrameByName("TVL_mainmenu_settings.png"), nullptr);
}

} // namespace
