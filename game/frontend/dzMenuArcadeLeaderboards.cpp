/*
 * Shows the arcade leaderboards. create looks boards up by four keys and skips missing ones. init
 * builds a view selector, kRows reusable entry rows, two page arrows and a back button.
 * dzLeaderboardPaging is a value type that works out the page start and cursor for an entry count;
 * the screen snapshots its own paging, asks for the next one, and applies it, refilling rows when
 * the page turns. Listeners added in onEnter and removed in onExit turn control and mouse input
 * into arrow presses and cursor moves. Back replaces this screen with a reopened game-over board.
 */
#include "game/frontend/dzMenuArcadeLeaderboards.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzToString.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzMenuArcadeGameOver.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzLabelSelector.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <utility>

// The board drops from y 340 to y 19 through dzBoardParts::dropIn.
const engine::Vec2 dzMenuArcadeLeaderboards::kStartPosition(0.0f, 340.0f);
const engine::Vec2 dzMenuArcadeLeaderboards::kRestPosition(0.0f, 19.0f);

namespace {

// Board-local positions.
const engine::Vec2 kSelectorPosition(238.0f, 245.0f);
constexpr float kSelectorWidth = 325.0f;
// Row i sits at y -19 * i on the board, so rows stack downward; the positions below are relative
// to each row.
constexpr float kRowStep = -19.0f;
const engine::Vec2 kBackPosition(232.0f, -4.0f);
const engine::Vec2 kPageUpPosition(418.0f, 208.0f);
const engine::Vec2 kPageDownPosition(418.0f, 40.0f);
// The back button's menu cell, column 0 and row 1; both page handlers return the selection here.
const dzMenuCellPosition kBackCell { 0, 1 };
// Direction values passed to dzArrowButton::create for the two page arrows.
constexpr int kArrowUp = 2;
constexpr int kArrowDown = 3;

// Row-local positions.
const engine::Vec2 kRankPosition(64.0f, 206.0f);
const engine::Vec2 kNamePosition(90.0f, 206.0f);
const engine::Vec2 kScorePosition(300.0f, 218.0f);
const engine::Vec2 kBarrelCardPosition(-6.0f, -9.0f);

// setEntry and updateColours use kOwnColor for the current user's rank and name, and kTextColor
// for everyone else.
const engine::Color3B kTextColor { 255, 241, 205 };
const engine::Color3B kOwnColor { 255, 102, 10 };

// Starts empty, with nearest filtering, a black shadow one unit down, and global z-order 1.
engine::Label* createRowLabel(const char* font, engine::TextHAlignment alignment)
{
    engine::Label* label = dzCreateLabel(font, "", alignment);
    if (label) {
        dzUseNearestFiltering(label);
        label->setColor(kTextColor);
        label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
        label->setGlobalZOrder(1.0f);
    }
    return label;
}

// Whether the byte starts a UTF-8 character (is no continuation byte).
bool startsCharacter(char byte)
{
    // UTF-8 continuation bytes have top bits 10: 0xA9 & 0xC0 = 0x80 gives false, while 'a' (0x61 &
    // 0xC0 = 0x40) gives true.
    return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
}

// Calls setDisabled only on a real change, and skips a null item.
void setDisabledIfChanged(dzMenuItem* item, bool disabled)
{
    if (item && item->isDisabled() != disabled) {
        item->setDisabled(disabled);
    }
}

} // namespace

// A negative count becomes 0. Only an around-user view that found the user starts on the user's
// entry: the index is clamped into [0, count-1], and the page starts at that index rounded down to
// a multiple of kRows. Any other view keeps the default start and cursor.
dzLeaderboardPaging dzLeaderboardPaging::first(int32_t count, bool aroundUser, bool ownFound, int32_t ownIndex)
{
    dzLeaderboardPaging paging;
    paging.count = std::max(count, 0);
    if (aroundUser && ownFound && paging.count > 0) {
        const int32_t own = std::clamp(ownIndex, 0, paging.count - 1);
        paging.pageStart = own - own % kRows;
        paging.cursor = own;
    }
    return paging;
}

// lastStart is count-1 rounded down to a multiple of kRows, so a count that is an exact multiple
// gives count-kRows and no empty page. The cursor moves kRows, clamped to the last entry, and the
// page turns once more only if the cursor lands below it.
dzLeaderboardPaging dzLeaderboardPaging::pageDown(bool moveCursor) const
{
    dzLeaderboardPaging next = *this;
    // The page that holds the last entry; a count of whole pages has no empty one after it.
    const int32_t lastStart = count > 0 ? (count - 1) / kRows * kRows : 0;
    next.pageStart = std::min(pageStart + kRows, lastStart);
    if (moveCursor && count > 0) {
        next.cursor = std::min(cursor + kRows, count - 1);
        if (next.cursor >= next.pageStart + kRows) {
            next = next.pageDown(false);
        }
    }
    return next;
}

// Mirrors pageDown: the page start and cursor move back kRows, clamped at 0, with one more page up
// if the cursor lands above the page.
dzLeaderboardPaging dzLeaderboardPaging::pageUp(bool moveCursor) const
{
    dzLeaderboardPaging next = *this;
    next.pageStart = std::max(pageStart - kRows, 0);
    if (moveCursor) {
        next.cursor = std::max(cursor - kRows, 0);
        if (next.cursor < next.pageStart) {
            next = next.pageUp(false);
        }
    }
    return next;
}

// An empty list stays as it is. A cursor that moves below the page turns exactly one page down.
dzLeaderboardPaging dzLeaderboardPaging::cursorDown(int32_t steps) const
{
    if (count <= 0) {
        return *this;
    }
    dzLeaderboardPaging next = *this;
    next.cursor = std::min(cursor + steps, count - 1);
    return next.cursor >= next.pageStart + kRows ? next.pageDown(false) : next;
}

// This path has no count check: with no entries the cursor clamps at 0 and the page stays.
dzLeaderboardPaging dzLeaderboardPaging::cursorUp(int32_t steps) const
{
    dzLeaderboardPaging next = *this;
    next.cursor = std::max(cursor - steps, 0);
    return next.cursor < next.pageStart ? next.pageUp(false) : next;
}

// The entries left from pageStart, clamped into [0, kRows].
int32_t dzLeaderboardPaging::rowsShown() const
{
    return std::clamp(count - pageStart, 0, kRows);
}

// Same two-phase construction as the screen: a failed init deletes the row, and a successful one
// is autoreleased.
dzMenuArcadeLeaderboards::leaderboardEntry* dzMenuArcadeLeaderboards::leaderboardEntry::create()
{
    auto* row = new leaderboardEntry();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Builds the rank and name labels, a six-digit score strip, and a small barrel card that joins the
// strip. Cascading opacity lets an opacity change on the row reach all its children.
bool dzMenuArcadeLeaderboards::leaderboardEntry::init()
{
    if (!engine::Node::init()) {
        return false;
    }
    isOwn = false;
    rankLabel = createRowLabel("fonts/TVL_gobly.fnt", engine::TextHAlignment::CENTER);
    nameLabel = createRowLabel(dzFlipCard::kFaceFont, engine::TextHAlignment::LEFT);
    scoreStrip = dzFlipCardStripScore::create(false, 0, 6, false);
    dzFlipCardIcon* barrel = dzFlipCardIcon::create("TVL_menu_icon_barrel_small.png", false);
    if (!rankLabel || !nameLabel || !scoreStrip || !barrel) {
        return false;
    }
    rankLabel->setPosition(kRankPosition);
    addChild(rankLabel);
    nameLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    nameLabel->setPosition(kNamePosition);
    addChild(nameLabel);
    scoreStrip->setPosition(kScorePosition);
    addChild(scoreStrip);
    barrel->setPosition(kBarrelCardPosition);
    // Putting the barrel at the front of cards makes layout place it as the strip's first card;
    // addChild makes it draw.
    scoreStrip->cards.insert(scoreStrip->cards.begin(), barrel);
    scoreStrip->addChild(barrel);
    scoreStrip->layout();
    // The nudge and z-order -1 are applied after layout, so layout does not overwrite them; the
    // barrel draws behind the digits.
    barrel->setPositionX(barrel->getPositionX() + 1.0f);
    barrel->setLocalZOrder(-1);
    setCascadeOpacityEnabled(true);
    return true;
}

// The rank shows as the number followed by a dot, and the name is cut to kNameWidth before the
// colours are set.
void dzMenuArcadeLeaderboards::leaderboardEntry::setEntry(const dzLeaderboard::Entry& entry)
{
    isOwn = entry.isCurrentUser;
    scoreStrip->setValue(entry.score);
    rankLabel->setString(dzToString(entry.globalRank) + ".");
    nameLabel->setString(fitName(nameLabel, entry.name, kNameWidth));
    updateColours();
}

void dzMenuArcadeLeaderboards::leaderboardEntry::updateColours()
{
    const engine::Color3B& colour = isOwn ? kOwnColor : kTextColor;
    rankLabel->setColor(colour);
    nameLabel->setColor(colour);
}

// Measures by setting the string, then drops one whole UTF-8 character from the end until the
// width fits or the text is empty. The label is left holding the returned text.
std::string dzMenuArcadeLeaderboards::fitName(engine::Label* label, const std::string& name, float width)
{
    std::string shown = leaderboardDisplayName(name);
    label->setString(shown);
    while (!shown.empty() && label->getContentSize().width > width) {
        size_t cut = shown.size() - 1;
        while (cut > 0 && !startsCharacter(shown[cut])) {
            --cut;
        }
        shown.erase(cut);
        label->setString(shown);
    }
    return shown;
}

// The order of the keys sets the view order; create skips missing boards, so the indices shift.
const std::vector<std::string>& dzMenuArcadeLeaderboards::viewKeys()
{
    static const std::vector<std::string> keys
        = { "arcade_friends", "arcade_global", "arcade_global_around_user", "arcade_national" };
    return keys;
}

// With exactly three views the screen starts on index 1; any other count starts on 0.
int32_t dzMenuArcadeLeaderboards::firstViewIndex(size_t viewCount)
{
    return viewCount == 3 ? 1 : 0;
}

dzMenuArcadeLeaderboards* dzMenuArcadeLeaderboards::create(dzGmBaseManager* arcadeManager)
{
    std::vector<dzLeaderboard*> found;
    dzLeaderBoards* leaderboards = dzLeaderBoards::getInstance();
    for (const std::string& key : viewKeys()) {
        if (dzLeaderboard* view = leaderboards->getBoard(key)) {
            found.push_back(view);
        }
    }
    return create(arcadeManager, std::move(found));
}

// Takes the views directly, so the screen can be built without the singleton lookup.
dzMenuArcadeLeaderboards* dzMenuArcadeLeaderboards::create(
    dzGmBaseManager* arcadeManager, std::vector<dzLeaderboard*> shownViews)
{
    auto* screen = new dzMenuArcadeLeaderboards();
    if (!screen->init(arcadeManager, std::move(shownViews))) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuArcadeLeaderboards::~dzMenuArcadeLeaderboards() = default;

// An empty view list still builds the screen, and only back answers. Any widget that fails returns
// false, so create deletes the screen.
bool dzMenuArcadeLeaderboards::init(dzGmBaseManager* arcadeManager, std::vector<dzLeaderboard*> shownViews)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    _manager = arcadeManager;
    views = std::move(shownViews);
    if (views.empty()) {
        engine::logMessage("leaderboards: no view to show; only back answers");
    }
    viewIndex = firstViewIndex(views.size());
    pageStart = 0;
    cursor = 0;
    mouseHeld = false;

    dzBoardParts::addBackdrop(this);
    board = dzBoardParts::addBoard(this, kBoardFrame);
    menu = dzMenu::create();
    // Starts with no text; showView writes the view's title.
    viewSelector = dzLabelSelector::create("", dzBoardParts::kTitleFont, false);
    dzBigButton* back = dzBigButton::createPrev(dzLocalization::getInstance()->getText("button_back"));
    pageUpArrow = dzArrowButton::create(kArrowUp, false);
    pageDownArrow = dzArrowButton::create(kArrowDown, false);
    if (!board || !menu || !viewSelector || !back || !pageUpArrow || !pageDownArrow) {
        return false;
    }
    board->setPosition(kStartPosition);

    viewSelector->enableMouse();
    viewSelector->setPosition(kSelectorPosition);
    viewSelector->setSelectorWidth(kSelectorWidth);
    viewSelector->setOnPrevious([this](dzLabelSelector*) { previousView(); });
    viewSelector->setOnNext([this](dzLabelSelector*) { nextView(); });
    board->addChild(viewSelector);

    for (int32_t i = 0; i < dzLeaderboardPaging::kRows; ++i) {
        leaderboardEntry* row = leaderboardEntry::create();
        if (!row) {
            return false;
        }
        row->setPosition(0.0f, kRowStep * static_cast<float>(i));
        board->addChild(row);
        rows.push_back(row);
    }

    back->setPosition(kBackPosition);
    pageUpArrow->setPosition(kPageUpPosition);
    pageUpArrow->setOnActivate([this](dzMenuItem* item) { onPageUpButton(item); });
    pageDownArrow->setPosition(kPageDownPosition);
    pageDownArrow->setOnActivate([this](dzMenuItem* item) { onPageDownButton(item); });
    board->addChild(pageUpArrow);
    board->addChild(pageDownArrow);

    menu->addItem(back, { kBackCell });
    // The menu's back control and the back button both reach onBack; the control passes a null
    // item.
    menu->onBack = [this] { onBack(nullptr); };
    board->addChild(menu);
    back->setOnActivate([this](dzMenuItem* item) { onBack(item); });

    dzBoardParts::dropIn(board, menu, kRestPosition, 0.0f);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
    // With no view, fillPage(0) hides every row and disables both arrows, since a count of 0 is
    // below kRows.
    if (dzLeaderboard* view = shownView()) {
        showView(view);
    } else {
        fillPage(0);
    }
    // With one view both selector arrows are disabled; with none, last is -1 and they are disabled
    // too.
    updateViewArrows();
    return true;
}

// Both listeners capture this with a fixed priority. onExit removes them, so a screen that is
// entered again builds new ones.
void dzMenuArcadeLeaderboards::onEnter()
{
    dzMenuScene::onEnter();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { handleControl(event); });
    dispatcher->addEventListenerWithFixedPriority(controlListener, kListenerPriority);
    mouseListener = engine::EventListenerMouse::create();
    mouseListener->onMouseDown = [this](engine::Event* event) { onMouseButton(event); };
    mouseListener->onMouseUp = [this](engine::Event* event) { onMouseButton(event); };
    mouseListener->onMouseMove = [this](engine::Event* event) { onMouseMove(event); };
    dispatcher->addEventListenerWithFixedPriority(mouseListener, kListenerPriority);
}

// Cancels pending leaderboard requests, then removes the listeners. Nulling the pointers keeps a
// second onExit from removing them again.
void dzMenuArcadeLeaderboards::onExit()
{
    dzMenuScene::onExit();
    dzLeaderBoards::getInstance()->cancelRequests();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (controlListener) {
        dispatcher->removeEventListener(controlListener);
        controlListener = nullptr;
    }
    if (mouseListener) {
        dispatcher->removeEventListener(mouseListener);
        mouseListener = nullptr;
    }
}

// Null when viewIndex is out of range, as with an empty view list.
dzLeaderboard* dzMenuArcadeLeaderboards::shownView() const
{
    return viewIndex >= 0 && static_cast<size_t>(viewIndex) < views.size() ? views[static_cast<size_t>(viewIndex)]
                                                                             : nullptr;
}

// A snapshot of the live start and cursor, with count taken from the current view.
dzLeaderboardPaging dzMenuArcadeLeaderboards::paging() const
{
    dzLeaderboardPaging current;
    const dzLeaderboard* view = shownView();
    current.count = view ? static_cast<int32_t>(view->getEntries().size()) : 0;
    current.pageStart = pageStart;
    current.cursor = cursor;
    return current;
}

// The fields must be set before fillPage, because it reads the member pageStart for the up arrow.
// refreshRows always runs, while refilling happens only on a page turn or when asked.
void dzMenuArcadeLeaderboards::apply(const dzLeaderboardPaging& next, bool refill)
{
    const bool turned = next.pageStart != pageStart;
    pageStart = next.pageStart;
    cursor = next.cursor;
    if (turned || refill) {
        fillPage(pageStart);
    }
    refreshRows();
}

// The old title moves to the selector's outgoing label, and start and cursor reset through
// dzLeaderboardPaging::first.
void dzMenuArcadeLeaderboards::showView(dzLeaderboard* view)
{
    if (!view) {
        return;
    }
    viewSelector->outgoing->setString(viewSelector->current->getString());
    viewSelector->current->setString(view->getTitle());
    const dzLeaderboardPaging start = dzLeaderboardPaging::first(static_cast<int32_t>(view->getEntries().size()),
        view->getRequestType() == dzLeaderboard::AroundUser, view->hasUserEntry(), view->getUserEntry().index);
    pageStart = start.pageStart;
    cursor = start.cursor;
    fillPage(pageStart);
    refreshRows();
}

// Shows entries start onward in the rows and hides the rest, stopping each row's actions. Down is
// disabled with fewer than kRows entries or on the last page; up with fewer than kRows entries or
// while pageStart is below kRows. With exactly kRows entries, both are disabled.
void dzMenuArcadeLeaderboards::fillPage(int32_t start)
{
    const dzLeaderboard* view = shownView();
    const int32_t count = view ? static_cast<int32_t>(view->getEntries().size()) : 0;
    size_t i = 0;
    for (; start >= 0 && i < rows.size() && start + static_cast<int32_t>(i) < count; ++i) {
        rows[i]->stopAllActions();
        rows[i]->setVisible(true);
        rows[i]->setEntry(view->getEntries()[static_cast<size_t>(start) + i]);
    }
    setDisabledIfChanged(pageDownArrow, count < dzLeaderboardPaging::kRows || start + dzLeaderboardPaging::kRows >= count);
    setDisabledIfChanged(pageUpArrow, count < dzLeaderboardPaging::kRows || pageStart < dzLeaderboardPaging::kRows);
    for (; i < rows.size(); ++i) {
        rows[i]->stopAllActions();
        rows[i]->setVisible(false);
    }
}

// Page moves always refill, even when clamping keeps the same page.
void dzMenuArcadeLeaderboards::pageDown(bool moveCursor)
{
    apply(paging().pageDown(moveCursor), true);
}

void dzMenuArcadeLeaderboards::pageUp(bool moveCursor)
{
    apply(paging().pageUp(moveCursor), true);
}

// Cursor moves refill only when the page turns.
void dzMenuArcadeLeaderboards::moveCursorDown(int32_t steps)
{
    apply(paging().cursorDown(steps), false);
}

void dzMenuArcadeLeaderboards::moveCursorUp(int32_t steps)
{
    apply(paging().cursorUp(steps), false);
}

// Only recolours, from each row's isOwn flag.
void dzMenuArcadeLeaderboards::refreshRows()
{
    for (leaderboardEntry* row : rows) {
        row->updateColours();
    }
}

// The left arrow is disabled on the first view and the right one on the last.
void dzMenuArcadeLeaderboards::updateViewArrows()
{
    const int32_t last = static_cast<int32_t>(views.size()) - 1;
    setDisabledIfChanged(viewSelector->leftArrow, viewIndex <= 0);
    setDisabledIfChanged(viewSelector->rightArrow, viewIndex >= last);
}

// showView runs even when the index is already 0, resetting that view's page and cursor.
void dzMenuArcadeLeaderboards::previousView()
{
    if (views.empty()) {
        return;
    }
    viewIndex = std::max(viewIndex - 1, 0);
    updateViewArrows();
    showView(shownView());
}

// Clamped at the last view; showView resets the page and cursor here too.
void dzMenuArcadeLeaderboards::nextView()
{
    if (views.empty()) {
        return;
    }
    viewIndex = std::min(viewIndex + 1, static_cast<int32_t>(views.size()) - 1);
    updateViewArrows();
    showView(shownView());
}

// The arrow activated here gives the selection back to the back button.
void dzMenuArcadeLeaderboards::onPageUpButton(dzMenuItem*)
{
    pageUp(true);
    menu->selectCell(kBackCell);
}

void dzMenuArcadeLeaderboards::onPageDownButton(dzMenuItem*)
{
    pageDown(true);
    menu->selectCell(kBackCell);
}

// Builds a reopened game-over board on the same manager; without a controller, or if the board
// fails to build, the screen stays.
void dzMenuArcadeLeaderboards::onBack(dzMenuItem*)
{
    if (!controller) {
        engine::logMessage("leaderboards: no screen stack to go back on");
        return;
    }
    if (dzMenuArcadeGameOver* gameOver = dzMenuArcadeGameOver::create(_manager, true)) {
        // The controller releases this screen while it replaces it.
        const dzRetainScope keep(this);
        controller->replace(gameOver);
    }
}

// Disabled arrows ignore both press and release. A release activates the arrow even if no press
// came before it.
void dzMenuArcadeLeaderboards::pressArrow(dzArrowButton* arrow, bool pressed)
{
    if (arrow->isDisabled()) {
        return;
    }
    if (pressed) {
        arrow->setPressed(true);
        return;
    }
    if (arrow->isPressed()) {
        arrow->setPressed(false);
    }
    arrow->activate();
}

// The retain scope keeps this screen alive while a handler runs. Releases of list up and down are
// ignored, so only presses move the cursor.
void dzMenuArcadeLeaderboards::handleControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    if (!input) {
        return;
    }
    const dzRetainScope keep(this);
    switch (input->control) {
    case kDzControlPreviousBoard:
        pressArrow(pageUpArrow, input->pressed);
        break;
    case kDzControlNextBoard:
        pressArrow(pageDownArrow, input->pressed);
        break;
    case kDzControlListUp:
        if (input->pressed) {
            moveCursorUp(1);
        }
        break;
    case kDzControlListDown:
        if (input->pressed) {
            moveCursorDown(1);
        }
        break;
    default:
        break;
    }
}

// mouseHeld is true only for MOUSE_DOWN. The down arrow is tested before the up arrow: the first
// enabled arrow under the point is pressed, or released and activated. Any arrow tested before it
// is unpressed.
void dzMenuArcadeLeaderboards::onMouseButton(engine::Event* event)
{
    auto* mouse = static_cast<engine::EventMouse*>(event);
    mouseHeld = mouse->getMouseEventType() == engine::EventMouse::MouseEventType::MOUSE_DOWN;
    const engine::Vec2 point(mouse->getCursorX(), mouse->getCursorY());
    const dzRetainScope keep(this);
    for (dzArrowButton* arrow : { pageDownArrow, pageUpArrow }) {
        if (arrow->containsPoint(point) && !arrow->isDisabled()) {
            if (mouseHeld) {
                arrow->setPressed(true);
            } else {
                arrow->setPressed(false);
                arrow->activate();
            }
            return;
        }
        arrow->setPressed(false);
    }
}

// Both arrows are unpressed first. The first arrow the hover test hits is selected and the other
// unselected, and it is pressed again while the button is held. If neither is hovered, the
// selection stays.
void dzMenuArcadeLeaderboards::onMouseMove(engine::Event* event)
{
    auto* mouse = static_cast<engine::EventMouse*>(event);
    pageDownArrow->setPressed(false);
    pageUpArrow->setPressed(false);
    const std::pair<dzArrowButton*, dzArrowButton*> order[] = { { pageDownArrow, pageUpArrow },
        { pageUpArrow, pageDownArrow } };
    for (const auto& [hovered, other] : order) {
        if (hovered->hitTestHover(mouse)) {
            hovered->select();
            other->unselect();
            if (mouseHeld && !hovered->isDisabled()) {
                hovered->setPressed(true);
            }
            return;
        }
    }
}
