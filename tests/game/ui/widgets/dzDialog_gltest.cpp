/*
 * Builds dzDialog question boxes and drives them through the shared widget harness with controls,
 * mouse events and frames, checking layout, draw order, pop-in, a single answer and pop-out. The
 * fixture's open() makes a two-button question whose callback appends each answered index to
 * answers, so each test reads its outcome from that vector. Buttons are looked up through the
 * dialog's menu by tag, and frames(25) is used to finish a pop-in or pop-out.
 */
#include "game/ui/widgets/dzDialog.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class DialogTest : public tvtest::WidgetTest {
protected:
    // A yes-or-no question added to the scene, recording its answers.
    dzDialog* open(engine::Node* parent = nullptr)
    {
        // The label list ends with nullptr; button_no becomes index 0 and button_yes index 1, the
        // indices the callback reports.
        dzDialog* dialog = dzDialog::create("Buy this card?", "button_no", "button_yes", nullptr);
        dialog->resultCallback = [this](dzDialog*, int index) { answers.push_back(index); };
        (parent ? parent : _scene)->addChild(dialog);
        return dialog;
    }

    static dzSmallButton* button(dzDialog* dialog, int tag)
    {
        // Tags follow label order starting from 1, so tag 2 is the second button; the cast assumes
        // each tagged menu child is a dzSmallButton.
        return static_cast<dzSmallButton*>(dialog->menu->getChildByTag(tag));
    }

    std::vector<int> answers;
};

TEST_F(DialogTest, ButtonsStandInARowCentredUnderTheQuestion)
{
    struct Case {
        std::vector<const char*> labels;
        std::vector<float> xs;
    };
    // Buttons sit 70 points apart, centred on x 140: one at 140, two at 105 and 175, three at 70,
    // 140 and 210, all at y 32.
    const Case cases[] = {
        { { "button_ok" }, { 140.0f } },
        { { "button_no", "button_yes" }, { 105.0f, 175.0f } },
        { { "a", "b", "c" }, { 70.0f, 140.0f, 210.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.size());
        dzDialog* dialog = c.labels.size() == 1 ? dzDialog::create("?", c.labels[0], nullptr)
            : c.labels.size() == 2              ? dzDialog::create("?", c.labels[0], c.labels[1], nullptr)
                                   : dzDialog::create("?", c.labels[0], c.labels[1], c.labels[2], nullptr);
        ASSERT_NE(dialog, nullptr);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            dzSmallButton* item = button(dialog, static_cast<int>(i) + 1);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(tvtest::same(item->getPosition(), Vec2(c.xs[i], 32.0f)));
            EXPECT_EQ(item->label->getString(), c.labels[i]);
            // Each button takes the menu column matching its index, which is what lets MenuRight
            // move from answer 0 to answer 1.
            EXPECT_EQ(dialog->menu->cells[i]->column, static_cast<int32_t>(i));
        }
        // The first button is current and answers back.
        EXPECT_TRUE(button(dialog, 1)->isSelected());
        EXPECT_EQ(dialog->menu->backItem, button(dialog, 1));
        EXPECT_TRUE(tvtest::same(dialog->text->getPosition(), Vec2(140.0f, 76.0f)));
    }
}

TEST_F(DialogTest, TheDialogDrawsInFrontOfEverything)
{
    dzDialog* dialog = open();
    // Global z rises from backdrop 999 through board 1000 to text and button sprites at 1001 and
    // button labels at 1002, so each layer covers the one before whatever the scene's local order.
    EXPECT_EQ(dialog->backdrop->getGlobalZOrder(), 999.0f);
    EXPECT_EQ(dialog->board->getGlobalZOrder(), 1000.0f);
    EXPECT_EQ(dialog->text->getGlobalZOrder(), 1001.0f);
    for (int tag : { 1, 2 }) {
        EXPECT_EQ(button(dialog, tag)->sprite->getGlobalZOrder(), 1001.0f);
        EXPECT_EQ(button(dialog, tag)->label->getGlobalZOrder(), 1002.0f);
    }
    EXPECT_TRUE(tvtest::same(dialog->backdrop->getDisplayedColor(), engine::Color3B(0, 0, 0)));
    EXPECT_EQ(dialog->backdrop->getScaleX(), 960.0f);
    EXPECT_EQ(dialog->backdrop->getScaleY(), 640.0f);
    EXPECT_TRUE(tvtest::same(dialog->text->getColor(), engine::Color3B(241, 235, 181)));
    EXPECT_FALSE(dialog->backdrop->getTexture()->isAntialiased());
    EXPECT_FALSE(dialog->board->getTexture()->isAntialiased());
}

TEST_F(DialogTest, PopsInThenAnswersOnceAndPopsOut)
{
    struct Case {
        const char* how;
        std::function<void(dzDialog*)> answer;
        int index;
    };
    // Back and plain Confirm both answer 0 because the first button is current and is the back
    // item; MenuRight then Confirm, or a click 5 points into button 2, answers 1.
    const Case cases[] = {
        { "back", [this](dzDialog*) { tap(kDzControlBack); }, 0 },
        { "confirm", [this](dzDialog*) { tap(kDzControlConfirm); }, 0 },
        { "move and confirm",
            [this](dzDialog*) {
                tap(kDzControlMenuRight);
                tap(kDzControlConfirm);
            },
            1 },
        { "mouse",
            [this](dzDialog* dialog) { click(button(dialog, 2)->convertToWorldSpace(Vec2(5.0f, 5.0f))); },
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        answers.clear();
        dzDialog* dialog = open();
        dialog->setPosition(480.0f, 320.0f);
        // Freshly opened, the backdrop is transparent and the board has zero scale; 25 frames
        // bring them to opacity 178 and scale 1.
        EXPECT_EQ(dialog->backdrop->getOpacity(), 0);
        EXPECT_EQ(dialog->board->getScale(), 0.0f);
        frames(25);
        EXPECT_EQ(dialog->backdrop->getOpacity(), 178);
        EXPECT_FLOAT_EQ(dialog->board->getScale(), 1.0f);

        audio.clear();
        c.answer(dialog);
        EXPECT_EQ(answers, (std::vector<int> { c.index }));
        EXPECT_EQ(audio.played().back(), dzInterfaceSound::kButtonPress);
        EXPECT_FALSE(dialog->menu->enabled);

        // Nothing more is answered, and nothing is swallowed any longer.
        EXPECT_FALSE(control(kDzControlConfirm, true));
        control(kDzControlConfirm, false);
        tap(kDzControlBack);
        EXPECT_EQ(answers.size(), 1u);
        frames(25);
        // After the pop-out the board is gone, one child remains and the backdrop has faded back
        // to 0.
        EXPECT_EQ(dialog->board, nullptr);
        EXPECT_EQ(dialog->getChildrenCount(), 1);
        EXPECT_EQ(dialog->backdrop->getOpacity(), 0);
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, AnAnswerDuringThePopInPopsOutFromFullSize)
{
    dzDialog* dialog = open();
    frames(3);
    ASSERT_LT(dialog->board->getScale(), 1.0f);
    tap(kDzControlConfirm);
    EXPECT_EQ(answers, (std::vector<int> { 0 }));
    // The answer snaps the board to full scale and the backdrop to 178 first, so the pop-out
    // starts from the finished pop-in state.
    EXPECT_EQ(dialog->board->getScale(), 1.0f);
    EXPECT_EQ(dialog->backdrop->getOpacity(), 178);
    frames(25);
    EXPECT_EQ(dialog->board, nullptr);
}

TEST_F(DialogTest, TheOpenDialogHidesEventsFromTheScreenBelowWhateverItsOrder)
{
    // The screen's menu is drawn above the dialog's node: its local z is higher.
    std::vector<std::string> log;
    dzMenu* screenMenu = dzMenu::create();
    screenMenu->addItem(
        tvtest::ProbeItem::create("screen", &log, engine::Size(960.0f, 640.0f)), { { 0, 0 } });
    // Local z 5 puts this full-screen probe menu above the dialog node, so only the dialog's own
    // event handling can keep input from it.
    _scene->addChild(screenMenu, 5);
    open();
    frame();
    log.clear();

    EXPECT_TRUE(control(kDzControlConfirm, true));
    EXPECT_TRUE(mouse(engine::EventMouse::MouseEventType::MOUSE_MOVE, Vec2(10.0f, 10.0f)));
    control(kDzControlConfirm, false);
    EXPECT_EQ(answers, (std::vector<int> { 0 }));
    EXPECT_TRUE(log.empty());

    // Closed, the dialog lets the screen's menu act again.
    tap(kDzControlConfirm);
    // The dialog closed on the previous answer, so this tap reaches the probe, which logs press,
    // release and activation in that order.
    EXPECT_EQ(log, (std::vector<std::string> { "screen.pressed", "screen.released", "screen.activate" }));
}

TEST_F(DialogTest, ACallbackThatRemovesTheDialogEndsItSafely)
{
    dzDialog* dialog = open();
    dialog->resultCallback = [this](dzDialog* self, int index) {
        answers.push_back(index);
        self->removeFromParent();
    };
    frame();
    tap(kDzControlConfirm);
    EXPECT_EQ(answers, (std::vector<int> { 0 }));
    // The pop-out frames run after the dialog left the scene from inside its own callback; the
    // test passes by finishing.
    frames(25);
}

TEST_F(DialogTest, AButtonFromElsewhereClosesWithoutAnswerAndNoLabelsMeansNoDialog)
{
    dzDialog* dialog = open();
    frame();
    dzSmallButton* stranger = dzSmallButton::create("?", "fonts/TVL_gobly.fnt");
    // A button that is not in this dialog's menu disables the menu without calling resultCallback.
    dialog->onButtonActivated(stranger);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(dialog->menu->enabled);

    tvtest::LogCapture log;
    // A nullptr first label means no buttons: create returns nullptr and logs the error exactly
    // once.
    EXPECT_EQ(dzDialog::create("Nothing to answer", nullptr), nullptr);
    EXPECT_EQ(log.count("needs at least one button"), 1);
}

} // namespace
