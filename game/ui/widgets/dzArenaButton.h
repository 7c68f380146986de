#pragma once

#include "game/ui/dzMenuItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
}

// A building of the hub's map: a picture from an image file whose hit tests
// follow its opaque pixels, so the mouse reaches the building only where it is
// drawn. The button keeps a second, CPU-side decoded copy of the picture for
// that test. Selecting or pressing does not change the picture; every change
// of the pressed state of any arena button goes to the process-wide
// onPressedChanged. Main thread only.
class dzArenaButton : public dzMenuItem {
public:
    // Called with the new pressed state of any arena, shop or entrance button.
    static std::function<void(bool)> onPressedChanged;

    // Autoreleased; null on failure. Arena 0 to 2 picks "TVL_menu_arena_<arena + 1>.png".
    static dzArenaButton* create(int arena);
    // The picture of the arena; empty outside 0 to 2.
    static std::string imageFileForArena(int arena);

    ~dzArenaButton() override;

    bool initWithArena(int arena);
    bool initWithImage(const std::string& file);

    void setPressed(bool isPressed) override;
    bool hitTestHover(engine::EventMouse* event) override;
    bool hitTestPress(engine::EventMouse* event) override;
    // Whether the picture's pixel under the point (node space, wrapped into
    // the picture) is drawn: any of its RGBA bytes not zero. False without a
    // decoded RGBA picture of the expected size (logged once per button).
    virtual bool isOpaqueAt(const engine::Vec2& point);

    engine::Sprite* sprite = nullptr;
    std::string imageFile;
    std::unique_ptr<engine::Image> image;
    int32_t arenaIndex = 0;

protected:
    dzArenaButton() = default;

private:
    bool hitTest(engine::EventMouse* event);

    bool _reportedUnusableImage = false;
};

// The shop building of the map.
class dzArenaButtonShop : public dzArenaButton {
public:
    static constexpr const char* kImageFile = "TVL_menu_arena_shop.png";

    static dzArenaButtonShop* create();
    ~dzArenaButtonShop() override = default;

protected:
    dzArenaButtonShop() = default;
};

// The entrance gate of the map, the way back to the main menu.
class dzArenaButtonEntrance : public dzArenaButton {
public:
    static constexpr const char* kImageFile = "TVL_menu_arena_entrance.png";

    static dzArenaButtonEntrance* create();
    ~dzArenaButtonEntrance() override = default;

protected:
    dzArenaButtonEntrance() = default;
};
