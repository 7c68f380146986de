/*
 * Tests the arcade leaderboards screen using scripted views in place of storefront data. It covers
 * paging by ten rows, cursor movement, switching views and marking the user's own row. It also
 * covers a screen with no views, going back to a reopened game-over board, and cleaning and
 * cutting names. The fixture owns every ScriptedView it makes and releases them in TearDown. The
 * release comes only after the stack is cleared and a frame has run, so the screen is gone first.
 */
#include "game/frontend/dzMenuArcadeLeaderboards.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/frontend/dzMenuArcadeGameOver.h"
#include "game/ui/dzLabelSelector.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A view with scripted entries: ranks from 1, scores falling, names "P<rank>".
class ScriptedView : public dzLeaderboard {
public:
    // Entry i gets rank i + 1, score 1000 - i and name P followed by i + 1. If ownIndex matches,
    // that entry is marked as the user's and copied as the user entry; -1 marks none.
    ScriptedView(const std::string& title, int32_t requestType, int count, int ownIndex = -1)
    {
        _title = title;
        _requestType = requestType;
        for (int i = 0; i < count; ++i) {
            Entry entry;
            entry.name = "P" + std::to_string(i + 1);
            entry.score = 1000 - i;
            entry.globalRank = i + 1;
            entry.index = i;
            entry.isCurrentUser = i == ownIndex;
            if (entry.isCurrentUser) {
                _hasUserEntry = true;
                _userEntry = entry;
            }
            _entries.push_back(entry);
        }
    }
    // Gives write access so a test can change names before the screen reads them.
    std::vector<Entry>& entries() { return _entries; }
};

class dzMenuArcadeLeaderboardsTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        withScreenStack();
    }
    void TearDown() override
    {
        controller.clear();
        frame();
        for (ScriptedView* view : owned) {
            view->release();
        }
        FrontEndTest::TearDown();
    }

    ScriptedView* view(const std::string& title, int32_t requestType, int count, int ownIndex = -1)
    {
        owned.push_back(new ScriptedView(title, requestType, count, ownIndex));
        return owned.back();
    }
    dzMenuArcadeLeaderboards* open(std::vector<dzLeaderboard*> views)
    {
        // The views are moved into the screen; the first argument is passed as null.
        screen = dzMenuArcadeLeaderboards::create(nullptr, std::move(views));
        EXPECT_NE(screen, nullptr);
        controller.push(screen);
        frame();
        return screen;
    }
    // The ranks shown by the visible rows, top first.
    std::vector<std::string> ranks() const
    {
        std::vector<std::string> shown;
        // Hidden rows are skipped, so a short page gives fewer ranks.
        for (auto* row : screen->rows) {
            if (row->isVisible()) {
                shown.push_back(row->rankLabel->getString());
            }
        }
        return shown;
    }
    std::string title() const { return screen->viewSelector->current->getString(); }
    // Sends a single press or release for player -1, so a test can look between the two; tap sends
    // both.
    void press(kDzControl control, bool pressed) { dzInputDispatcher::dispatchControl(control, pressed, -1); }

    std::vector<ScriptedView*> owned;
    dzMenuArcadeLeaderboards* screen = nullptr;
};

TEST_F(dzMenuArcadeLeaderboardsTest, PagesOfTenTurnWithControlsActingLikeButtons)
{
    // 25 entries make three pages: ranks 1 to 10, 11 to 20 and 21 to 25.
    open({ view("Top", dzLeaderboard::Global, 25) });
    EXPECT_TRUE(tvtest::same(screen->board->getPosition(), dzMenuArcadeLeaderboards::kStartPosition));
    EXPECT_EQ(title(), "Top");
    EXPECT_EQ(ranks().size(), 10u);
    EXPECT_EQ(ranks().front(), "1.");
    EXPECT_TRUE(screen->pageUpArrow->isDisabled());
    EXPECT_FALSE(screen->pageDownArrow->isDisabled());

    // The screen's own controls work during the drop-in.
    audio.clear();
    press(kDzControlNextBoard, true);
    EXPECT_TRUE(screen->pageDownArrow->isPressed());
    EXPECT_EQ(ranks().front(), "1.") << "the page turns on the release";
    press(kDzControlNextBoard, false);
    EXPECT_FALSE(screen->pageDownArrow->isPressed());
    EXPECT_EQ(ranks().front(), "11.");
    // Only one sound, the button press, is heard for the whole press and release.
    EXPECT_EQ(audio.played(), (std::vector<std::string> { "event:/Interface/buttonPress" }));
    tap(kDzControlNextBoard);
    EXPECT_EQ(ranks(), (std::vector<std::string> { "21.", "22.", "23.", "24.", "25." }));
    EXPECT_TRUE(screen->pageDownArrow->isDisabled());
    // On the last page Next keeps pageStart at 20.
    tap(kDzControlNextBoard);
    EXPECT_EQ(screen->pageStart, 20);
    tap(kDzControlPreviousBoard);
    EXPECT_EQ(screen->pageStart, 10);
    EXPECT_FALSE(screen->pageUpArrow->isDisabled());

    // The score strip of a row counts its score up again, led by its barrel card.
    frames(90);
    dzFlipCardStripScore* strip = screen->rows[0]->scoreStrip;
    // Seven cards: one barrel icon and then six digits.
    ASSERT_EQ(strip->cards.size(), 7u);
    EXPECT_NE(dynamic_cast<dzFlipCardIcon*>(strip->cards.front()), nullptr);
    std::string score;
    for (size_t i = 1; i < strip->cards.size(); ++i) {
        const Label* face = static_cast<dzFlipCardNumber*>(strip->cards[i])->label;
        score += face->getOpacity() == 0 || face->getString().empty() ? "_" : face->getString();
    }
    // The first row of page two is rank 11, whose score is 1000 - 10 = 990.
    EXPECT_EQ(score, "990___");
}

TEST_F(dzMenuArcadeLeaderboardsTest, CursorControlsTurnThePageAtItsEdges)
{
    open({ view("Top", dzLeaderboard::Global, 25) });
    // Ten steps down from 0 reach cursor 10, the first row of page two, so the page turns.
    for (int i = 0; i < 10; ++i) {
        tap(kDzControlListDown);
    }
    EXPECT_EQ(screen->cursor, 10);
    EXPECT_EQ(ranks().front(), "11.");
    // The cursor stops at 24, the last of the 25 entries.
    for (int i = 0; i < 30; ++i) {
        tap(kDzControlListDown);
    }
    EXPECT_EQ(screen->cursor, 24);
    for (int i = 0; i < 5; ++i) {
        tap(kDzControlListUp);
    }
    // Five steps up leave the cursor at 19, which is still on the page that starts at 10.
    EXPECT_EQ(screen->cursor, 19);
    EXPECT_EQ(screen->pageStart, 10);
}

TEST_F(dzMenuArcadeLeaderboardsTest, AroundTheUserOpensOnTheOwnPageInOrange)
{
    // 60 entries, with the user's at index 47.
    ScriptedView* around = view("Around you", dzLeaderboard::AroundUser, 60, 47);
    open({ view("Friends", dzLeaderboard::Friends, 3), view("Top", dzLeaderboard::Global, 30), around });
    EXPECT_EQ(screen->viewIndex, 1) << "with three views the second opens";
    EXPECT_EQ(title(), "Top");
    EXPECT_FALSE(screen->viewSelector->leftArrow->isDisabled());

    // The view selector works from the moment the screen enters, while the
    // board still drops in and its menu takes no input.
    ASSERT_FALSE(screen->menu->enabled);
    tap(kDzControlMenuRight);
    EXPECT_EQ(title(), "Around you");
    // Around-you opens on the user's page: index 47 lies on the page that starts at 40, in row 47
    // - 40 = 7.
    EXPECT_EQ(screen->pageStart, 40);
    EXPECT_EQ(screen->cursor, 47);
    EXPECT_TRUE(screen->viewSelector->rightArrow->isDisabled());
    auto* own = screen->rows[7];
    EXPECT_TRUE(own->isOwn);
    // The user's row is orange; other rows are cream.
    EXPECT_TRUE(tvtest::same(own->nameLabel->getColor(), Color3B(255, 102, 10)));
    EXPECT_TRUE(tvtest::same(screen->rows[6]->nameLabel->getColor(), Color3B(255, 241, 205)));

    // Two steps left from the third view reach the first. A third step changes nothing, because
    // the left arrow is disabled there.
    tap(kDzControlMenuLeft);
    tap(kDzControlMenuLeft);
    EXPECT_EQ(title(), "Friends");
    EXPECT_EQ(screen->pageStart, 0);
    // Friends has three entries, so three rows show and there is no page to turn either way.
    EXPECT_EQ(ranks().size(), 3u) << "a short view hides the other rows";
    EXPECT_TRUE(screen->pageUpArrow->isDisabled());
    EXPECT_TRUE(screen->pageDownArrow->isDisabled());
    EXPECT_TRUE(screen->viewSelector->leftArrow->isDisabled());
    tap(kDzControlMenuLeft);
    EXPECT_EQ(title(), "Friends");
}

TEST_F(dzMenuArcadeLeaderboardsTest, WithoutViewsNoRowShowsAndOnlyBackWorksAfterTheDrop)
{
    open({});
    EXPECT_TRUE(ranks().empty());
    EXPECT_EQ(title(), "");
    // With no views, every one of these controls leaves the view index and the cursor at 0.
    tap(kDzControlMenuRight);
    tap(kDzControlMenuLeft);
    tap(kDzControlNextBoard);
    tap(kDzControlListDown);
    EXPECT_EQ(screen->viewIndex, 0);
    EXPECT_EQ(screen->cursor, 0);
    EXPECT_TRUE(ranks().empty());

    // Back during the drop-in is ignored. After 32 more frames, Back returns to a board reopened
    // by the leaderboards.
    tap(kDzControlBack);
    frame();
    EXPECT_EQ(controller.top(), screen) << "back waits for the drop-in";
    frames(32);
    tap(kDzControlBack);
    frame();
    auto* gameOver = dynamic_cast<dzMenuArcadeGameOver*>(controller.top());
    ASSERT_NE(gameOver, nullptr);
    EXPECT_TRUE(gameOver->reopened);
}

// The keys as the keyboard gives them (Down also moves the menu, Escape also
// pauses): Escape goes back to the board from whichever page shows.
TEST_F(dzMenuArcadeLeaderboardsTest, EscapeGoesBackFromEveryPage)
{
    // Sends, for each map row bound to the key, that row's control for its player, first pressed
    // and then released, as the keyboard would.
    auto key = [](EventKeyboard::KeyCode code) {
        for (bool pressed : { true, false }) {
            for (const dzKeyControlRow& row : kKeyboardControlMap) {
                if (row.key == code) {
                    dzInputDispatcher::dispatchControl(row.control, pressed, row.player);
                }
            }
        }
    };
    for (int page = 0; page < 3; ++page) {
        open({ view("Top", dzLeaderboard::Global, 25) });
        frames(32);
        // After the drop, Down is pressed page times; with 25 entries that reaches the first,
        // second or third page.
        for (int down = 0; down < page; ++down) {
            key(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
            frame();
        }
        EXPECT_EQ(screen->pageStart, 10 * page);
        key(EventKeyboard::KeyCode::KEY_ESCAPE);
        frame();
        auto* gameOver = dynamic_cast<dzMenuArcadeGameOver*>(controller.top());
        ASSERT_NE(gameOver, nullptr) << "page " << page + 1;
        EXPECT_TRUE(gameOver->reopened);
        controller.clear();
        frame();
    }
}

TEST_F(dzMenuArcadeLeaderboardsTest, NamesAreCleanUtf8CutToTheRow)
{
    ScriptedView* top = view("Top", dzLeaderboard::Global, 3);
    // The expected result drops the control bytes and the newline and turns the invalid byte into
    // a question mark.
    top->entries()[0].name = "Bad\xff\x01Name\n";
    top->entries()[1].name = std::string(40, 'W');
    // A valid two-byte UTF-8 sequence must come through unchanged.
    top->entries()[2].name = "\xc3\x85sa";
    open({ top });
    EXPECT_EQ(screen->rows[0]->nameLabel->getString(), "Bad?Name");
    const std::string& cut = screen->rows[1]->nameLabel->getString();
    // Forty W characters are too wide for the row, so the name is cut to a non-empty prefix that
    // fits kNameWidth.
    EXPECT_LT(cut.size(), 40u);
    EXPECT_FALSE(cut.empty());
    EXPECT_LE(screen->rows[1]->nameLabel->getContentSize().width, dzMenuArcadeLeaderboards::kNameWidth);
    EXPECT_EQ(screen->rows[2]->nameLabel->getString(), "\xc3\x85sa");

    // A cut never splits a character.
    Label* label = screen->rows[2]->nameLabel;
    // Thirty W characters followed by two two-byte characters are cut to fit 60 points.
    const std::string wide = dzMenuArcadeLeaderboards::fitName(label, std::string(30, 'W') + "\xc3\x85\xc3\x85", 60.0f);
    EXPECT_LE(label->getContentSize().width, 60.0f);
    // The last byte must not be a UTF-8 lead byte (top bits 11), so the cut cannot stop between a
    // lead byte and its continuation.
    EXPECT_TRUE(wide.empty() || (static_cast<unsigned char>(wide.back()) & 0xc0) != 0xc0);
}

} // namespace
