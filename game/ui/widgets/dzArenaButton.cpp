/*
 * Builds map buildings as menu items from one image file: a sprite draws the picture, and a
 * separately decoded Image answers hit tests. Both hover and press go through hitTest, which
 * converts the cursor to node space, checks the item rectangle and then the pixel through
 * isOpaqueAt. setPressed also reports to a static callback shared by all arena buttons.
 */
#include "game/ui/widgets/dzArenaButton.h"

#include "engine/events/EventMouse.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Image.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/widgets/dzWidgetLook.h"

std::function<void(bool)> dzArenaButton::onPressedChanged;

namespace {

int wrapped(int value, int size)
{
    // C++ % keeps the dividend's sign, so a negative rest is shifted up: wrapped(-3, 10) is -3 +
    // 10 = 7, and wrapped(13, 10) is 3. size must be above zero, which isOpaqueAt checks first.
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

} // namespace

dzArenaButton* dzArenaButton::create(int arena)
{
    auto* button = new dzArenaButton();
    if (!button->initWithArena(arena)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

std::string dzArenaButton::imageFileForArena(int arena)
{
    static const char* const kFiles[]
        = { "TVL_menu_arena_1.png", "TVL_menu_arena_2.png", "TVL_menu_arena_3.png" };
    // Arena 1 gives the second file; -1 or 3 give an empty name, which initWithImage treats as
    // having no picture.
    return arena >= 0 && arena < 3 ? kFiles[arena] : "";
}

dzArenaButton::~dzArenaButton() = default;

bool dzArenaButton::initWithArena(int arena)
{
    arenaIndex = arena;
    return initWithImage(imageFileForArena(arena));
}

bool dzArenaButton::initWithImage(const std::string& file)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    imageFile = file;
    image = std::make_unique<engine::Image>();
    // The failure is only logged: the button is still built, and its hit tests then rest on
    // isOpaqueAt's usability check.
    if (file.empty() || !image->initWithImageFile(file)) {
        engine::logMessage(
            "dzArenaButton: cannot decode '%s'; the building takes no mouse input", file.c_str());
    }
    sprite = file.empty() ? nullptr : engine::Sprite::create(file);
    if (!sprite) {
        // A missing picture draws nothing; the button still takes its menu place.
        sprite = engine::Sprite::create();
    }
    dzUseNearestFiltering(sprite);
    addChild(sprite);
    dzCentreOnSprite(this, sprite, {});
    return true;
}

void dzArenaButton::setPressed(bool isPressed)
{
    dzMenuItem::setPressed(isPressed);
    if (onPressedChanged) {
        onPressedChanged(isPressed);
    }
}

bool dzArenaButton::hitTestHover(engine::EventMouse* event)
{
    return hitTest(event);
}

bool dzArenaButton::hitTestPress(engine::EventMouse* event)
{
    return hitTest(event);
}

bool dzArenaButton::hitTest(engine::EventMouse* event)
{
    const engine::Vec2 point = convertToNodeSpace(engine::Vec2(event->getCursorX(), event->getCursorY()));
    engine::Rect rect = getItemRect();
    // The origin is forced to zero so the rectangle is in the same node space as the converted
    // cursor.
    rect.origin = engine::Vec2(0.0f, 0.0f);
    return rect.containsPoint(point) && isOpaqueAt(point);
}

bool dzArenaButton::isOpaqueAt(const engine::Vec2& point)
{
    if (!image) {
        return false;
    }
    const int width = image->getWidth();
    const int height = image->getHeight();
    // Only tightly packed RGBA8888 data is indexed. A 40 x 30 picture must hold exactly 40 * 30 *
    // 4 = 4800 bytes, and the product is widened to 64 bits so it cannot overflow int.
    const bool usable = width > 0 && height > 0 && image->getData() != nullptr
        && image->getRenderFormat() == engine::Image::PixelFormat::RGBA8888
        && static_cast<int64_t>(image->getDataLen()) == static_cast<int64_t>(width) * height * 4;
    if (!usable) {
        if (!_reportedUnusableImage) {
            _reportedUnusableImage = true;
            engine::logMessage("dzArenaButton: '%s' is not a decoded RGBA picture; its pixels are not tested",
                imageFile.c_str());
        }
        return false;
    }
    const int column = wrapped(static_cast<int>(point.x), width);
    // Node space has y pointing up while image rows run top down. With height 30, point.y 29.5
    // gives 30 - 29.5 = 0.5, which truncates to row 0, the top row.
    const int row = wrapped(static_cast<int>(static_cast<float>(height) - point.y), height);
    const unsigned char* pixel = image->getData() + (static_cast<size_t>(row) * width + column) * 4;
    // A pixel counts as empty only when all four bytes are zero; any non-zero channel counts as
    // drawn, even when alpha is 0.
    return pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0 || pixel[3] != 0;
}

dzArenaButtonShop* dzArenaButtonShop::create()
{
    auto* button = new dzArenaButtonShop();
    if (!button->initWithImage(kImageFile)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

dzArenaButtonEntrance* dzArenaButtonEntrance::create()
{
    auto* button = new dzArenaButtonEntrance();
    if (!button->initWithImage(kImageFile)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}
