#pragma once

#include "engine/scenegraph/Node.h"
#include "game/app/stats/dzLeaderboard.h"
#include "game/ui/dzMenuScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class Label;
class Sprite;
} // namespace engine
class dzArrowButton;
class dzFlipCardStripScore;
class dzGmBaseManager;
class dzLabelSelector;
class dzMenu;
class dzMenuItem;

// Where the leaderboard screen stands in a list of `count` entries: the
// entry of its first row and the list cursor (an entry index, not drawn,
// that turns the page when it leaves it). Pages hold ten entries; the last
// page is the one holding the last entry. Pure values, no screen.
struct dzLeaderboardPaging {
    static constexpr int32_t kRows = 10;

    int32_t count = 0;
    int32_t pageStart = 0;
    int32_t cursor = 0;

    // The first page, or on the around-the-user view the page of the own
    // entry with the cursor on it.
    static dzLeaderboardPaging first(int32_t count, bool aroundUser, bool ownFound, int32_t ownIndex);

    // The next page (at most the last); with moveCursor the cursor follows
    // ten entries down (at most the last entry).
    dzLeaderboardPaging pageDown(bool moveCursor) const;
    dzLeaderboardPaging pageUp(bool moveCursor) const;
    // The cursor `steps` entries on, the page turning when it leaves it.
    dzLeaderboardPaging cursorDown(int32_t steps) const;
    dzLeaderboardPaging cursorUp(int32_t steps) const;

    bool canPageDown() const { return count >= kRows && pageStart + kRows < count; }
    bool canPageUp() const { return count >= kRows && pageStart >= kRows; }
    // Entries shown on the page (0 to 10).
    int32_t rowsShown() const;

    bool operator==(const dzLeaderboardPaging&) const = default;
};

// The arcade leaderboards, opened from the game-over board: one view at a
// time (friends, global top, around the player, national top) in pages of
// ten rows of rank, name and score on flip cards, the player's own entry in
// orange. Left and right (or the title's arrows) switch views anywhere on
// the screen; 13 and 14 (or the page arrows, or the mouse) turn pages; 15
// and 16 move the list cursor; back returns to a new game-over board. The
// screen downloads nothing: it shows the lists the leaderboards hold.
//
// Its own control and mouse listeners (fixed priority 2) and the view
// selector answer from its entry on; the back button, the only item of the
// menu, only once the board has dropped in. Without any view the screen
// shows no rows and only back works. Main thread only.
class dzMenuArcadeLeaderboards : public dzMenuScene {
public:
    static constexpr const char* kBoardFrame = "TVL_menu_board_leaderboard_2.png";
    static constexpr int32_t kListenerPriority = 2;
    static const engine::Vec2 kStartPosition;
    static const engine::Vec2 kRestPosition;
    // The board-local width a name may take before the score.
    static constexpr float kNameWidth = 190.0f;

    // One row: rank, name and the score strip led by a barrel card.
    class leaderboardEntry : public engine::Node {
    public:
        static leaderboardEntry* create();

        bool init() override;
        // Shows the entry; its score counts up again.
        void setEntry(const dzLeaderboard::Entry& entry);
        // Orange for the own entry, else the text colour.
        void updateColours();

        engine::Label* nameLabel = nullptr;
        engine::Label* rankLabel = nullptr;
        dzFlipCardStripScore* scoreStrip = nullptr;
        bool isOwn = false;

    protected:
        leaderboardEntry() = default;
    };

    // Autoreleased; null when the screen cannot be set up. The views are the
    // leaderboards' arcade boards that exist; the manager is kept for the
    // way back.
    static dzMenuArcadeLeaderboards* create(dzGmBaseManager* arcadeManager);
    // The same over the given views, in the order they are to be shown.
    static dzMenuArcadeLeaderboards* create(dzGmBaseManager* arcadeManager, std::vector<dzLeaderboard*> views);
    ~dzMenuArcadeLeaderboards() override;

    using dzMenuScene::init;
    bool init(dzGmBaseManager* arcadeManager, std::vector<dzLeaderboard*> views);
    void onEnter() override;
    // The screen's exit, the leaderboards' pending completions dropped, the listeners removed.
    void onExit() override;

    void showView(dzLeaderboard* view);
    void fillPage(int32_t start);
    void pageDown(bool moveCursor);
    void pageUp(bool moveCursor);
    void moveCursorDown(int32_t steps);
    void moveCursorUp(int32_t steps);
    void refreshRows();
    void updateViewArrows();
    void previousView();
    void nextView();

    void onPageUpButton(dzMenuItem* item);
    void onPageDownButton(dzMenuItem* item);
    // A new game-over board, reopened, in place of this screen.
    void onBack(dzMenuItem* item);

    void handleControl(engine::EventCustom* event);
    void onMouseButton(engine::Event* event);
    void onMouseMove(engine::Event* event);

    // The keys of the views in the order they are shown.
    static const std::vector<std::string>& viewKeys();
    // The view shown first: the second of exactly three, else the first.
    static int32_t firstViewIndex(size_t viewCount);
    // The name as a row shows it: valid UTF-8 without control characters,
    // cut (at a character) to what the label can draw within `width`.
    static std::string fitName(engine::Label* label, const std::string& name, float width);

    std::vector<dzLeaderboard*> views;
    int32_t viewIndex = 0;
    int32_t pageStart = 0;
    engine::Sprite* board = nullptr;
    dzArrowButton* pageUpArrow = nullptr;
    dzArrowButton* pageDownArrow = nullptr;
    dzLabelSelector* viewSelector = nullptr;
    engine::EventListenerCustom* controlListener = nullptr;
    engine::EventListenerMouse* mouseListener = nullptr;
    dzMenu* menu = nullptr;
    int32_t cursor = 0;
    bool mouseHeld = false;
    std::vector<leaderboardEntry*> rows;

protected:
    dzMenuArcadeLeaderboards() = default;

private:
    // The shown view, or null when there is none.
    dzLeaderboard* shownView() const;
    dzLeaderboardPaging paging() const;
    // Takes the paging's page (filling it when it changed or `refill`) and cursor.
    void apply(const dzLeaderboardPaging& next, bool refill);
    // Press or release-and-activate of an arrow by control or mouse, unless disabled.
    static void pressArrow(dzArrowButton* arrow, bool pressed);

    dzGmBaseManager* _manager = nullptr;
};
