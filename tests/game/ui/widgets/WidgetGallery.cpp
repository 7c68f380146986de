/*
 * Builds a test page that lays out every menu widget in five states, one column per state, under a
 * caption per row, and prints under each widget sprite the name of the sprite-sheet frame it is
 * showing. The constructor collects frame names from the sheets, then fills rows from the top
 * down: each row builder moves `_top` below its widgets and their names. Each widget also records
 * a probe, a world point and the colour expected there. `openDialog` stacks a dialog over the
 * page, and `probes()` turns the page probes into the ones that still hold under it.
 */
#include "tests/game/ui/widgets/WidgetGallery.h"

#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "game/ui/widgets/dzDialog.h"
#include "game/ui/widgets/dzImageButton.h"
#include "game/ui/widgets/dzLabelButton.h"
#include "game/ui/widgets/dzLabelNumber.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "game/ui/widgets/dzSwitch.h"
#include "tests/support/ScreenGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace tvtest {

namespace {

constexpr const char* kCaptionFont = "fonts/TVL_dorv.fnt";
constexpr const char* kNameFont = "fonts/TVL_gobly_small.fnt";
// What the printed frame names leave out.
constexpr const char* kNamePrefix = "TVL_menu_btn_";
constexpr const char* kNameSuffix = ".png";
// Only frames listed in these sheets can be named; a sprite showing any other frame gets "?".
constexpr const char* kSheets[] = { "spritesheets/menu/TVL_menu.plist", "spritesheets/ingame/TVL_ingame.plist" };
constexpr float kFirstColumnX = 190.0f;
constexpr float kColumnSpacing = 150.0f;
constexpr float kFirstRowTop = 600.0f;
// Between a frame and its name, and between a row's names and the next row.
constexpr float kNameGap = 1.0f;
constexpr float kRowGap = 6.0f;
// Column order is the order `applyState` switches on, so the names, colours and states line up by
// index.
constexpr int kStates = 5;

const char* const kStateNames[kStates] = { "normal", "selected", "pressed", "disabled", "disabled selected" };
const Rgba kStateColours[kStates] = { WidgetGallery::kNormal, WidgetGallery::kSelected,
    WidgetGallery::kPressed, WidgetGallery::kDisabled, WidgetGallery::kDisabledSelected };

// Column 0 sits at x 190 and column 4 at 190 + 4 × 150 = 790.
float columnX(int column)
{
    return kFirstColumnX + static_cast<float>(column) * kColumnSpacing;
}

// Puts the item into the state of the column as a menu would.
void applyState(dzMenuItem* item, int column)
{
    // Column 0 leaves the item untouched. Pressed is set after `select`, and column 4 selects
    // after disabling, so each item keeps both flags at once.
    switch (column) {
    case 1:
        item->select();
        break;
    case 2:
        item->select();
        item->setPressed(true);
        break;
    case 3:
        item->setDisabled(true);
        break;
    case 4:
        item->setDisabled(true);
        item->select();
        break;
    default:
        break;
    }
}

// The colour under the dialog's backdrop (black at opacity 178).
Rgba dimmed(const Rgba& colour)
{
    // Only the first three channels are scaled; any further channel is copied unchanged. With
    // opacity 178 a channel of 200 becomes round(200 × 77 / 255) = 60.
    Rgba result = colour;
    for (size_t i = 0; i < 3; ++i) {
        result[i] = static_cast<unsigned char>(
            std::lround(colour[i] * (255.0 - dzDialog::kBackdropOpacity) / 255.0));
    }
    return result;
}

// The lowest edge of the sprites in world space.
float bottomOf(const std::vector<const engine::Sprite*>& sprites)
{
    // The result never exceeds 640, and an empty list yields 640.
    float bottom = 640.0f;
    for (const engine::Sprite* sprite : sprites) {
        bottom = std::min(bottom, worldBox(sprite).getMinY());
    }
    return bottom;
}

// An empty name becomes "?". A name that is exactly the suffix keeps it, because the suffix is
// stripped only from longer text; "TVL_menu_btn_play.png" becomes "play".
std::string shortName(const std::string& name)
{
    std::string text = name.empty() ? "?" : name;
    const std::string prefix = kNamePrefix;
    const std::string suffix = kNameSuffix;
    if (text.compare(0, prefix.size(), prefix) == 0) {
        text.erase(0, prefix.size());
    }
    if (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
        text.erase(text.size() - suffix.size());
    }
    return text;
}

} // namespace

// Frame names are gathered before any widget is built, because every row builder calls
// `nameFrames`. The rows must run in this order, since each one starts at the `_top` left by the
// one before.
WidgetGallery::WidgetGallery(engine::Node* parent)
{
    for (const char* sheet : kSheets) {
        const engine::ValueMap plist = engine::FileUtils::getInstance()->getValueMapFromFile(sheet);
        const auto frames = plist.find("frames");
        // A sheet without a "frames" map contributes no names.
        if (frames != plist.end() && frames->second.getType() == engine::Value::Type::MAP) {
            for (const auto& frame : frames->second.asValueMap()) {
                _sheetFrames.push_back(frame.first);
            }
        }
    }
    // The page is a child of `parent`; `openDialog` later adds the dialog beside it through
    // `_page->getParent()`.
    _page = engine::Node::create();
    parent->addChild(_page);
    for (int column = 0; column < kStates; ++column) {
        engine::Label* header
            = dzCreateLabel(kCaptionFont, kStateNames[column], engine::TextHAlignment::CENTER);
        // Headers sit at 615, just above the first row's top at 600.
        header->setPosition(columnX(column), 615.0f);
        _page->addChild(header);
    }
    engine::Label* legend = dzCreateLabel(kCaptionFont,
        std::string("under each frame its name without ") + kNamePrefix + " and " + kNameSuffix,
        engine::TextHAlignment::LEFT);
    legend->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    legend->setPosition(20.0f, 8.0f);
    _page->addChild(legend);
    _top = kFirstRowTop;
    addButtonRows();
    addArrowRows();
    addSmallWidgets();
}

// Returns the first collected name whose cached frame the sprite displays, in the map's iteration
// order, or an empty string when none matches or no frame is cached under that name.
std::string WidgetGallery::shownFrameName(const engine::Sprite* sprite) const
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : _sheetFrames) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (frame && sprite->isFrameDisplayed(frame)) {
            return name;
        }
    }
    return "";
}

// Stacks one name label per sprite downward from `y`, all centred on `x`, and returns their total
// height. With two labels 12 high and `y` 100, they hang from 100 and 88, and 24 is returned.
float WidgetGallery::nameFrames(
    const std::vector<const engine::Sprite*>& sprites, float x, float y, engine::Node* parent)
{
    float top = y;
    for (const engine::Sprite* sprite : sprites) {
        engine::Label* name
            = dzCreateLabel(kNameFont, shortName(shownFrameName(sprite)), engine::TextHAlignment::CENTER);
        name->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        name->setPosition(x, top);
        // Z order 1 keeps the name above widgets added at the default order.
        parent->addChild(name, 1);
        // Each label is paired with its sprite; `openDialog` reads the last pair to size the strip
        // under the board's name.
        _names.push_back({ sprite, name });
        top -= name->getContentSize().height;
    }
    return y - top;
}

void WidgetGallery::caption(const std::string& text, float y)
{
    engine::Label* label = dzCreateLabel(kCaptionFont, text, engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(20.0f, y);
    _page->addChild(label);
}

void WidgetGallery::probePoint(const std::string& what, const engine::Vec2& point, const Rgba& colour)
{
    _pageProbes.push_back({ what, point, colour });
}

// The probe sits 4 units in from the sprite's left edge, halfway up, converted to world space.
void WidgetGallery::probeSprite(const std::string& what, const engine::Sprite* sprite, const Rgba& colour)
{
    // Inside the rim that tells the state by shape, left of the caption in the middle.
    probePoint(what, sprite->convertToWorldSpace(engine::Vec2(4.0f, sprite->getContentSize().height * 0.5f)), colour);
}

void WidgetGallery::probeArrow(
    const std::string& what, const engine::Sprite* sprite, int direction, const Rgba& colour)
{
    // The arrowhead fills the middle; beside its tip, inside the rim, the state's colour shows: the
    // top left corner for left and up, the top right for right, the bottom left for down.
    const engine::Size& size = sprite->getContentSize();
    // Direction 1 (right) probes near the right edge; every other direction probes near the left.
    // Only direction 3 (down) probes near the bottom.
    const float x = direction == 1 ? size.width - 2.5f : 2.5f;
    const float y = direction == 3 ? 2.5f : size.height - 2.5f;
    probePoint(what, sprite->convertToWorldSpace(engine::Vec2(x, y)), colour);
}

void WidgetGallery::addButtonRows()
{
    struct Row {
        const char* name;
        float y;
        std::function<dzMenuItem*()> make;
        std::function<engine::Sprite*(dzMenuItem*)> sprite;
    };
    // The casts hold only because each row's `make` returns the matching widget type.
    const auto smallSprite = [](dzMenuItem* item) { return static_cast<dzSmallButton*>(item)->sprite; };
    const auto bigSprite = [](dzMenuItem* item) { return static_cast<dzBigButton*>(item)->sprite; };
    const Row rows[] = {
        { "small", 585.0f, [] { return dzSmallButton::create("NO", "fonts/TVL_gobly.fnt"); }, smallSprite },
        { "buy", 555.0f, [] { return dzBuyButton::create("250"); }, smallSprite },
        { "big", 520.0f, [] { return dzBigButton::create("PLAY"); }, bigSprite },
        { "previous", 485.0f, [] { return dzBigButton::createPrev("RETRY"); }, bigSprite },
        { "next", 450.0f, [] { return dzBigButton::createNext("NEXT"); }, bigSprite },
        { "image", 405.0f,
            [] {
                return dzImageButton::create("7", "TVL_menu_btn_campaign_normal.png",
                    "TVL_menu_btn_campaign_selected.png", "TVL_menu_btn_campaign_pressed.png",
                    "TVL_menu_btn_campaign_disabled.png");
            },
            [](dzMenuItem* item) { return static_cast<dzImageButton*>(item)->sprite; } },
    };
    // All five items are built before any is placed, so the row height is known. That height is
    // the tallest sprite, which centres the row.
    for (const Row& row : rows) {
        std::array<dzMenuItem*, kStates> items {};
        float height = 0.0f;
        for (int column = 0; column < kStates; ++column) {
            items[column] = row.make();
            height = std::max(height, row.sprite(items[column])->getContentSize().height);
        }
        const float y = _top - height / 2.0f;
        caption(row.name, y);
        float namesHeight = 0.0f;
        for (int column = 0; column < kStates; ++column) {
            dzMenuItem* item = items[column];
            item->setPosition(columnX(column), y);
            _page->addChild(item);
            applyState(item, column);
            // The image button has one disabled frame for both disabled looks.
            const bool imageDisabled = std::string(row.name) == "image" && column == 4;
            const engine::Sprite* sprite = row.sprite(item);
            probeSprite(std::string(row.name) + " " + kStateNames[column], sprite,
                imageDisabled ? kDisabled : kStateColours[column]);
            namesHeight = std::max(
                namesHeight, nameFrames({ sprite }, columnX(column), bottomOf({ sprite }) - kNameGap, _page));
        }
        // With `_top` 600, height 30 and names 10 high, y is 585 and the next row starts at 585 −
        // 15 − 1 − 10 − 6 = 553.
        _top = y - height / 2.0f - kNameGap - namesHeight - kRowGap;
    }
}

void WidgetGallery::addArrowRows()
{
    const char* const directions[] = { "left", "right", "up", "down" };
    for (const bool small : { false, true }) {
        // Arrow rows use a fixed height rather than measuring the sprites.
        const float height = small ? 8.0f : 12.0f;
        const float y = _top - height / 2.0f;
        caption(small ? "small arrows" : "arrows", y);
        float namesHeight = 0.0f;
        for (int column = 0; column < kStates; ++column) {
            std::vector<const engine::Sprite*> sprites;
            for (int direction = 0; direction < 4; ++direction) {
                dzArrowButton* arrow = dzArrowButton::create(direction, small);
                // The four arrows of a column sit 18 apart, at offsets −27, −9, 9 and 27 from the
                // column centre.
                arrow->setPosition(columnX(column) + (static_cast<float>(direction) - 1.5f) * 18.0f, y);
                _page->addChild(arrow);
                applyState(arrow, column);
                probeArrow(std::string("arrow ") + directions[direction] + (small ? " small " : " ")
                        + kStateNames[column],
                    arrow->sprite, direction, kStateColours[column]);
                sprites.push_back(arrow->sprite);
            }
            // Left, right, up and down, as they stand.
            namesHeight = std::max(namesHeight, nameFrames(sprites, columnX(column), bottomOf(sprites) - kNameGap, _page));
        }
        // `_top` advances by the tallest stack of four names found in any column.
        _top = y - height / 2.0f - kNameGap - namesHeight - kRowGap;
    }
}

void WidgetGallery::addSmallWidgets()
{
    std::array<dzSwitch*, 4> switches {};
    for (int column = 0; column < 4; ++column) {
        // Columns 0 and 1 are on and columns 2 and 3 are off; odd columns are selected, so the
        // four cover on/off × normal/selected.
        const bool on = column < 2;
        switches[column] = dzSwitch::create(on ? "on" : "off", on);
    }
    // The first switch's height stands for all four.
    const float switchHeight = switches[0]->sprite->getContentSize().height;
    const float switchY = _top - switchHeight / 2.0f;
    caption("switches", switchY);
    float namesHeight = 0.0f;
    for (int column = 0; column < 4; ++column) {
        const bool on = column < 2;
        dzSwitch* item = switches[column];
        item->setPosition(columnX(column), switchY);
        _page->addChild(item);
        if (column % 2 == 1) {
            item->select();
        }
        // The track shows on or off away from the knob; its top edge is yellow while selected.
        const std::string what = std::string("switch ") + (on ? "on " : "off ") + kStateNames[column % 2];
        const Rgba track = on ? kSwitchOn : kSwitchOff;
        // The track point is taken on the side away from the knob: x 6 when on, x 24 when off.
        probePoint(what, item->sprite->convertToWorldSpace(engine::Vec2(on ? 6.0f : 24.0f, 8.0f)), track);
        probePoint(what + " edge", item->sprite->convertToWorldSpace(engine::Vec2(16.0f, 15.5f)),
            column % 2 == 1 ? kHighlight : track);
        namesHeight = std::max(namesHeight,
            nameFrames({ item->sprite }, columnX(column), bottomOf({ item->sprite }) - kNameGap, _page));
    }
    _top = switchY - switchHeight / 2.0f - kNameGap - namesHeight - kRowGap;

    // The label button row is spaced by fixed offsets, and its coins get no printed names.
    const float labelButtonY = _top - 10.0f;
    caption("label buttons", labelButtonY);
    // Columns 0, 1 and 3 give the normal, selected and disabled states.
    for (const int column : { 0, 1, 3 }) {
        dzLabelButton* item = dzLabelButton::create("RESUME", "fonts/TVL_eccentric_small.fnt");
        item->setPosition(columnX(column) - 30.0f, labelButtonY);
        _page->addChild(item);
        applyState(item, column);
        // The selected coin spins; held on its resting frame, one pixel tells it from the page.
        item->coin->stopAllActions();
        // Only the selected button expects the coin colour; in the other two columns the page
        // background is expected at that pixel.
        probePoint(std::string("label button coin ") + kStateNames[column],
            item->coin->convertToWorldSpace(engine::Vec2(5.0f, 5.0f)), column == 1 ? kCoin : kBackground);
    }

    const float numberY = labelButtonY - 30.0f;
    caption("label numbers", numberY);
    struct Number {
        int value;
        float spacing;
        int places;
    };
    // Each entry pairs a value with a spacing and a place count, including zero and a negative
    // value; these get no probes and no names.
    const Number numbers[]
        = { { 7, 7.0f, 7 }, { 1234, 10.0f, 3 }, { 0, 10.0f, 3 }, { 42, 10.0f, 5 }, { -5, 10.0f, 3 } };
    for (int column = 0; column < kStates; ++column) {
        dzLabelNumber* number
            = dzLabelNumber::create(numbers[column].value, numbers[column].spacing, numbers[column].places);
        number->setPosition(columnX(column) + 20.0f, numberY);
        // Only column 3 is tinted.
        if (column == 3) {
            number->setColor(engine::Color3B(241, 235, 181));
        }
        _page->addChild(number);
    }
}

dzDialog* WidgetGallery::openDialog()
{
    // The dialog is kept in `_dialog`, which makes `probes()` switch to the dialog case.
    _dialog = dzDialog::create("Buy this card for 250 coins?", "NO", "YES", nullptr);
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    _dialog->setPosition(window.width * 0.5f, window.height * 0.5f);
    // The dialog goes onto the page's parent after the page, so it draws over the page.
    _page->getParent()->addChild(_dialog);
    if (_dialog->board) {
        // Under the board at its full size, over the backdrop; the board pops in from nothing.
        const float boardBottom = window.height * 0.5f - _dialog->board->getContentSize().height * 0.5f;
        engine::Node* names = engine::Node::create();
        // This node is added after the dialog, so the name and its strip draw above the backdrop.
        _page->getParent()->addChild(names);
        nameFrames({ _dialog->board }, window.width * 0.5f, boardBottom - kNameGap, names);
        // On a black strip as wide as the board, so the dimmed page's names do not run into it.
        const engine::Rect box = worldBox(_names.back().name);
        const float boardWidth = _dialog->board->getContentSize().width;
        // The strip takes its height from the label and its width from the board, centred on the
        // window.
        _dialogNameBox = engine::Rect(window.width * 0.5f - boardWidth * 0.5f, box.getMinY(), boardWidth, box.size.height);
        engine::LayerColor* backing = engine::LayerColor::create(
            engine::Color4B(0, 0, 0, 255), _dialogNameBox.size.width, _dialogNameBox.size.height);
        backing->setPosition(_dialogNameBox.origin);
        // The backing is at order 0 and the label at 1, so the text shows on the black.
        names->addChild(backing, 0);
    }
    return _dialog;
}

// Without an open dialog, or with one that has no board, the page probes are returned unchanged.
std::vector<GalleryProbe> WidgetGallery::probes() const
{
    if (!_dialog || !_dialog->board) {
        return _pageProbes;
    }
    std::vector<GalleryProbe> result;
    // Everything under the board's rectangle is hidden by it.
    const engine::Rect board = _dialog->board->getBoundingBox();
    const engine::Vec2 origin = _dialog->getPosition();
    // The board's bounding box is in the dialog's space; shifting it by the dialog's position
    // places it among the world points of the probes.
    const engine::Rect covered(
        origin.x + board.origin.x, origin.y + board.origin.y, board.size.width, board.size.height);
    // The board's name is printed on black over the backdrop below it.
    for (const GalleryProbe& probe : _pageProbes) {
        // Probes hidden by the board or by the name strip are dropped. The rest keep their point
        // but expect the dimmed colour.
        if (!covered.containsPoint(probe.point) && !_dialogNameBox.containsPoint(probe.point)) {
            result.push_back({ probe.what + " under the backdrop", probe.point, dimmed(probe.colour) });
        }
    }
    // Probes for the board and its two buttons are appended after the page probes.
    result.push_back(
        { "dialog board", _dialog->board->convertToWorldSpace(engine::Vec2(3.0f, 3.0f)), kBoard });
    for (int tag = 1; tag <= 2; ++tag) {
        // The menu's tags 1 and 2 are read as the NO and YES buttons; NO is expected selected and
        // YES normal.
        auto* button = static_cast<dzSmallButton*>(_dialog->menu->getChildByTag(tag));
        result.push_back({ tag == 1 ? "dialog NO, current" : "dialog YES",
            button->sprite->convertToWorldSpace(engine::Vec2(4.0f, button->sprite->getContentSize().height * 0.5f)),
            tag == 1 ? kSelected : kNormal });
    }
    return result;
}

} // namespace tvtest
