#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/LayerColor.h"
#include "game/app/dzGameSetup.h"
#include "game/ui/dzMenuSceneController.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class FiniteTimeAction;
class Sprite;
}
class dzArenaButton;
class dzGameModeButton;
class dzMenu;
class dzMenuItem;

// The arena-select hub: a map of the three arenas, the shop and the entrance
// gate, with the game-mode selector standing on the highlighted building.
// Left and right walk the highlight along the buildings (entrance, shop,
// arena 1 to 3, no wrap); up and down change the mode; confirm starts an
// arcade round at once or zooms in on the arena and opens the campaign list or
// the multiplayer menu over the map. The shop zooms in and opens the card
// shop; the entrance (and the back control) zooms in on the gate and
// cross-fades to the main menu.
//
// Map space: the map node stands at the window's centre at scale 2 (5.6 while
// zoomed in), so a map point (x, y) is drawn at centre + (2x, 2y). Children
// are owned by the scene graph; the fields are plain pointers. Main thread only.
class dzArenaSelectScene : public engine::LayerColor {
public:
    static constexpr float kBackSeconds = 0.35f;
    static constexpr float kMapScale = 2.0f;
    static constexpr float kZoomScale = 5.6f;
    static constexpr float kZoomSeconds = 0.3f;
    static constexpr int32_t kOverlayOpacity = 155;
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_arena_select.plist";
    static constexpr const char* kMenuMusic = "event:/Interface/menu";

    enum Building { kEntrance = 3, kShop = 4 };

    // Autoreleased; null when the layer cannot be set up. `arena` 0 to 2 and
    // the mode index (0 arcade, 1 campaign, 2 multiplayer) are preselected;
    // `returning` (from a round) with mode 1 or 2 opens zoomed in with that
    // mode's menu on top.
    static dzArenaSelectScene* create(int32_t arena, int32_t modeIndex, bool returning);
    // The localised name of the mode index; empty for any other value.
    static std::string getGameModeName(int modeIndex);
    // Where the selector stands on a building (arena 0 to 2, kEntrance, kShop), in map space.
    static engine::Vec2 selectorSpot(int building);

    ~dzArenaSelectScene() override;

    using engine::LayerColor::init;
    virtual bool init(int32_t arena, int32_t modeIndex, bool returning);
    void onEnter() override;
    // Frees the sheets a round loaded.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Starts a round in the current arena (nothing, logged, for a mode outside 0 to 3).
    void startGame(kDzGameMode mode, kDzGameSubMode subMode, int number);
    // The back action of the campaign and multiplayer screens.
    void onBack();

    int32_t getArena() const { return _arena; }
    int32_t getModeIndex() const { return _modeIndex; }
    bool isReturning() const { return _returning; }

    engine::Node* mapNode = nullptr;
    engine::Sprite* newOfferRibbon = nullptr;
    engine::Sprite* entranceOverlay = nullptr;
    engine::Sprite* shopOverlay = nullptr;
    std::array<engine::Sprite*, 3> arenaOverlays {};
    std::array<engine::Sprite*, 2> arenaLocks {};
    int32_t currentArena = 0;
    dzMenuSceneController menuSceneController;
    dzGameModeButton* modeSelector = nullptr;
    dzMenu* menu = nullptr;
    bool zoomed = false;
    bool unlockRunning = false;

protected:
    dzArenaSelectScene() = default;

private:
    void selectArena(int arena, bool immediate);
    void onEntranceSelected();
    void onShopSelected();
    void onSelectorActivated();
    void onEntranceActivated();
    void onShopActivated();
    void zoomIn(bool immediate);
    void zoomOut();
    void zoomToShop();
    // Disables the menu and the selector and runs the zoom on the map.
    void startZoom(const engine::Vec2& focus, bool easeIn, bool immediate, engine::FiniteTimeAction* then);
    void openCampaignMenu();
    void openMultiplayerMenu();
    void openShop();
    void onShopClosed();
    void goToMainMenu();
    void showOnlyOverlay(engine::Sprite* overlay);
    engine::Vec2 layerCentre() const;
    // The map's animated props; see dzArenaSelectSceneDecorations.cpp.
    void buildMapDecorations();
    void showArenaLock(dzArenaButton* button, int arena);
    // The end of an unlock: the lock goes, input returns, the arena is selected.
    void onUnlockFinished(engine::Node* lock, dzArenaButton* button);
    // Input back on when an unlock turned it off; every way out of an unlock comes here.
    void releaseUnlockInput();

    int32_t _arena = 0;
    int32_t _modeIndex = 0;
    bool _returning = false;
};
