#include "tests/game/ui/widgets/WidgetGallery.h"

#include "engine/director/Director.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Sprite.h"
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

#include <array>
#include <cmath>
#include <functional>

namespace tvtest {

namespace {

constexpr const char* kCaptionFont = "fonts/TVL_dorv.fnt";
constexpr float kFirstColumnX = 190.0f;
constexpr float kColumnSpacing = 150.0f;
constexpr int kStates = 5;

const char* const kStateNames[kStates] = { "normal", "selected", "pressed", "disabled", "disabled selected" };
const Rgba kStateColours[kStates] = { WidgetGallery::kNormal, WidgetGallery::kSelected,
    WidgetGallery::kPressed, WidgetGallery::kDisabled, WidgetGallery::kDisabledSelected };

float columnX(int column)
{
    return kFirstColumnX + static_cast<float>(column) * kColumnSpacing;
}

// Puts the item into the state of the column as a menu would.
void applyState(dzMenuItem* item, int column)
{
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
    Rgba result = colour;
    for (size_t i = 0; i < 3; ++i) {
        result[i] = static_cast<unsigned char>(
            std::lround(colour[i] * (255.0 - dzDialog::kBackdropOpacity) / 255.0));
    }
    return result;
}

} // namespace

WidgetGallery::WidgetGallery(engine::Node* parent)
{
    _page = engine::Node::create();
    parent->addChild(_page);
    for (int column = 0; column < kStates; ++column) {
        engine::Label* header
            = dzCreateLabel(kCaptionFont, kStateNames[column], engine::TextHAlignment::CENTER);
        header->setPosition(columnX(column), 615.0f);
        _page->addChild(header);
    }
    addButtonRows();
    addArrowRows();
    addSmallWidgets();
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

void WidgetGallery::probeSprite(const std::string& what, const engine::Sprite* sprite, const Rgba& colour)
{
    // Inside the rim that tells the state by shape, left of the caption in the middle.
    probePoint(what, sprite->convertToWorldSpace(engine::Vec2(4.0f, sprite->getContentSize().height * 0.5f)), colour);
}

void WidgetGallery::addButtonRows()
{
    struct Row {
        const char* name;
        float y;
        std::function<dzMenuItem*()> make;
        std::function<engine::Sprite*(dzMenuItem*)> sprite;
    };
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
    for (const Row& row : rows) {
        caption(row.name, row.y);
        for (int column = 0; column < kStates; ++column) {
            dzMenuItem* item = row.make();
            item->setPosition(columnX(column), row.y);
            _page->addChild(item);
            applyState(item, column);
            // The image button has one disabled frame for both disabled looks.
            const bool imageDisabled = std::string(row.name) == "image" && column == 4;
            probeSprite(std::string(row.name) + " " + kStateNames[column], row.sprite(item),
                imageDisabled ? kDisabled : kStateColours[column]);
        }
    }
}

void WidgetGallery::addArrowRows()
{
    const char* const directions[] = { "left", "right", "up", "down" };
    for (const bool small : { false, true }) {
        const float y = small ? 352.0f : 372.0f;
        caption(small ? "small arrows" : "arrows", y);
        for (int column = 0; column < kStates; ++column) {
            for (int direction = 0; direction < 4; ++direction) {
                dzArrowButton* arrow = dzArrowButton::create(direction, small);
                arrow->setPosition(columnX(column) + (static_cast<float>(direction) - 1.5f) * 18.0f, y);
                _page->addChild(arrow);
                applyState(arrow, column);
                probeSprite(std::string("arrow ") + directions[direction] + (small ? " small " : " ")
                        + kStateNames[column],
                    arrow->sprite, kStateColours[column]);
            }
        }
    }
}

void WidgetGallery::addSmallWidgets()
{
    caption("switches", 320.0f);
    for (int column = 0; column < 4; ++column) {
        const bool on = column < 2;
        dzSwitch* item = dzSwitch::create(on ? "on" : "off", on);
        item->setPosition(columnX(column), 320.0f);
        _page->addChild(item);
        if (column % 2 == 1) {
            item->select();
        }
        // The track shows on or off away from the knob; its top edge is yellow while selected.
        const std::string what = std::string("switch ") + (on ? "on " : "off ") + kStateNames[column % 2];
        const Rgba track = on ? kSwitchOn : kSwitchOff;
        probePoint(what, item->sprite->convertToWorldSpace(engine::Vec2(on ? 6.0f : 24.0f, 8.0f)), track);
        probePoint(what + " edge", item->sprite->convertToWorldSpace(engine::Vec2(16.0f, 15.5f)),
            column % 2 == 1 ? kSelected : track);
    }

    caption("label buttons", 285.0f);
    for (const int column : { 0, 1, 3 }) {
        dzLabelButton* item = dzLabelButton::create("RESUME", "fonts/TVL_eccentric_small.fnt");
        item->setPosition(columnX(column) - 30.0f, 285.0f);
        _page->addChild(item);
        applyState(item, column);
        probePoint(std::string("label button coin ") + kStateNames[column],
            item->coin->convertToWorldSpace(engine::Vec2(5.0f, 5.0f)), column == 1 ? kCoin : kBackground);
    }

    caption("label numbers", 250.0f);
    struct Number {
        int value;
        float spacing;
        int places;
    };
    const Number numbers[]
        = { { 7, 7.0f, 7 }, { 1234, 10.0f, 3 }, { 0, 10.0f, 3 }, { 42, 10.0f, 5 }, { -5, 10.0f, 3 } };
    for (int column = 0; column < kStates; ++column) {
        dzLabelNumber* number
            = dzLabelNumber::create(numbers[column].value, numbers[column].spacing, numbers[column].places);
        number->setPosition(columnX(column) + 20.0f, 250.0f);
        if (column == 3) {
            number->setColor(engine::Color3B(241, 235, 181));
        }
        _page->addChild(number);
    }
}

dzDialog* WidgetGallery::openDialog()
{
    _dialog = dzDialog::create("Buy this card for 250 coins?", "NO", "YES", nullptr);
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    _dialog->setPosition(window.width * 0.5f, window.height * 0.5f);
    _page->getParent()->addChild(_dialog);
    return _dialog;
}

std::vector<GalleryProbe> WidgetGallery::probes() const
{
    if (!_dialog || !_dialog->board) {
        return _pageProbes;
    }
    std::vector<GalleryProbe> result;
    // Everything under the board's rectangle is hidden by it.
    const engine::Rect board = _dialog->board->getBoundingBox();
    const engine::Vec2 origin = _dialog->getPosition();
    const engine::Rect covered(
        origin.x + board.origin.x, origin.y + board.origin.y, board.size.width, board.size.height);
    for (const GalleryProbe& probe : _pageProbes) {
        if (!covered.containsPoint(probe.point)) {
            result.push_back({ probe.what + " under the backdrop", probe.point, dimmed(probe.colour) });
        }
    }
    result.push_back(
        { "dialog board", _dialog->board->convertToWorldSpace(engine::Vec2(3.0f, 3.0f)), kBoard });
    for (int tag = 1; tag <= 2; ++tag) {
        auto* button = static_cast<dzSmallButton*>(_dialog->menu->getChildByTag(tag));
        result.push_back({ tag == 1 ? "dialog NO, current" : "dialog YES",
            button->sprite->convertToWorldSpace(engine::Vec2(4.0f, button->sprite->getContentSize().height * 0.5f)),
            tag == 1 ? kSelected : kNormal });
    }
    return result;
}

} // namespace tvtest
