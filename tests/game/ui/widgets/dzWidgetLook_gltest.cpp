// What every widget shares: frames missing from the loaded sheets, fonts that
// cannot be loaded, and caller-given frames that are left out.

#include "game/ui/widgets/dzWidgetLook.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "game/ui/widgets/dzDialog.h"
#include "game/ui/widgets/dzImageButton.h"
#include "game/ui/widgets/dzLabelButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "game/ui/widgets/dzSwitch.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/HostileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class WidgetLookTest : public tvtest::WidgetTest { };

// Every look is asked for twice and drawn: the widgets keep empty sprites instead of null ones.
TEST_F(WidgetLookTest, WithoutTheirSheetsWidgetsWorkOnAndLogEachMissingFrameOnce)
{
    // Each kind of widget is paired with the frame its normal look asks for, which is the name the
    // log must show.
    struct Kind {
        const char* name;
        std::function<dzMenuItem*()> make;
        const char* normalFrame;
    };
    const Kind kinds[] = {
        { "small", [] { return dzSmallButton::create("NO", "fonts/TVL_gobly.fnt"); },
            "TVL_menu_btn_buy_normal.png" },
        { "buy", [] { return dzBuyButton::create("250"); }, "TVL_menu_btn_buy_normal.png" },
        { "big", [] { return dzBigButton::createNext("NEXT"); }, "TVL_menu_btn_next_normal.png" },
        { "arrow", [] { return dzArrowButton::create(3, true); },
            "TVL_menu_btn_arrow_down_small_normal.png" },
        { "image",
            [] { return dzImageButton::create("GO", "a_normal.png", "a_selected.png", "a_pressed.png", ""); },
            "a_normal.png" },
        { "switch", [] { return dzSwitch::create("MUSIC", true); }, "TVL_menu_btn_switch_on_normal.png" },
        { "label button", [] { return dzLabelButton::create("RESUME", "fonts/TVL_eccentric_small.fnt"); },
            "TVL_coins_gold_04.png" },
        { "dialog", [] { return dzDialog::create("Sure?", "NO", "YES", nullptr); },
            "TVL_menu_board_dialog.png" },
    };
    // Emptying the sprite frame cache makes every frame lookup in this test fail.
    engine::SpriteFrameCache::destroyInstance();
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A new capture for each widget, so each count covers only that widget's lines.
        tvtest::LogCapture log;
        dzMenuItem* item = kind.make();
        ASSERT_NE(item, nullptr);
        item->setPosition(480.0f, 320.0f);
        _scene->addChild(item);
        for (int round = 0; round < 2; ++round) {
            item->select();
            item->setPressed(true);
            item->setPressed(false);
            item->activate();
            // Round 0 ends disabled and round 1 enables the widget again, so the disabled looks
            // are reached too; the 20 frames let any wobble or other action run.
            item->setDisabled(round == 0);
            item->unselect();
            frames(20);
        }
        EXPECT_EQ(log.count(std::string("'") + kind.normalFrame + "' is missing"), 1);
        // Removed so the next kind starts on a scene without it.
        item->removeFromParent();
    }
}

TEST_F(WidgetLookTest, AnImageButtonKeepsItsFrameForALookWithoutOne)
{
    tvtest::LogCapture log;
    dzImageButton* button = dzImageButton::create("GO", "TVL_menu_btn_continue_normal.png",
        "TVL_no_such_frame.png", "TVL_menu_btn_continue_pressed.png", "");
    _scene->addChild(button);
    // Three selects ask for the missing selected frame three times; each time the normal frame
    // stays shown, and the log names the missing frame once.
    for (int round = 0; round < 3; ++round) {
        button->select();
        EXPECT_TRUE(shows(button->sprite, "TVL_menu_btn_continue_normal.png"));
        button->unselect();
    }
    EXPECT_EQ(log.count("'TVL_no_such_frame.png' is missing"), 1);

    // No disabled frame: the frame stays while the label takes the disabled look.
    button->setPressed(true);
    button->setDisabled(true);
    EXPECT_TRUE(shows(button->sprite, "TVL_menu_btn_continue_pressed.png"));
    EXPECT_TRUE(tvtest::same(button->label->getColor(), kDzButtonTextDisabledColor));
    button->setPressed(false);
    EXPECT_TRUE(shows(button->sprite, "TVL_menu_btn_continue_normal.png"));
    // The empty disabled name is never reported as a missing frame.
    EXPECT_EQ(log.count("''"), 0);
}

TEST_F(WidgetLookTest, AFontThatCannotBeLoadedFallsBackToTheSystemFont)
{
    tvtest::LogCapture log;
    dzBigButton* button = dzBigButton::create("PLAY");
    // A font that cannot be loaded still gives a label, of type STRING_TEXTURE, with the same text
    // at (0, 2) and one log line.
    engine::Label* fallback = dzCreateButtonLabel("PLAY", "fonts/TVL_no_such_font.fnt");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getLabelType(), engine::LabelType::STRING_TEXTURE);
    EXPECT_EQ(fallback->getString(), "PLAY");
    EXPECT_TRUE(tvtest::same(fallback->getPosition(), engine::Vec2(0.0f, 2.0f)));
    EXPECT_EQ(log.count("cannot load the font 'fonts/TVL_no_such_font.fnt'"), 1);
    // The big button made first with its own font shows that a font that loads still gives a
    // bitmap-font label.
    EXPECT_EQ(button->label->getLabelType(), engine::LabelType::BMFONT);
}

// The font's name and the text come from files (a language table's): the
// fallback's line shows both escaped.
TEST_F(WidgetLookTest, TheFallbackLineShowsTheFontAndTheTextEscaped)
{
    // Each hostile text goes raw into both the font name and the text, and the log must show its
    // logged form exactly once.
    for (const tvtest::HostileText& text : tvtest::kHostileTexts) {
        tvtest::LogCapture log;
        engine::Label* fallback = dzCreateLabel(
            "fonts/TVL_no" + text.raw + ".fnt", "PLAY" + text.raw, engine::TextHAlignment::CENTER);
        ASSERT_NE(fallback, nullptr) << text.what;
        EXPECT_EQ(log.count("cannot load the font 'fonts/TVL_no" + text.logged + ".fnt'; the text 'PLAY"
                      + text.logged + "' is shown"),
            1)
            << text.what;
    }
}

} // namespace
