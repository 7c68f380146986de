#pragma once

#include "engine/scenegraph/LayerColor.h"

#include <array>

namespace engine {
class LWFNode;
class Sprite;
} // namespace engine

// The first thing on screen: the still title picture with a turning loading
// indicator on black. Half a second after the layer starts running it
// registers the game's shader programs, resident sprite sheets and animations
// and starts loading the sound banks without blocking. Once every bank has
// loaded (or failed, logged, and been dropped) the splash movie plays with
// its sound over the hidden picture; when it has shown its last frame the
// layer fades to the title. Whichever of the two comes second leaves.
//
// Missing art is logged and left out; a splash movie that cannot be loaded
// counts as shown. Main thread only.
class dzLoadingScene : public engine::LayerColor {
public:
    // The banks, in load order, as found through the search paths.
    static constexpr std::array<const char*, 12> kBankPaths = {
        "media/Master Bank.bank",
        "media/Master Bank.strings.bank",
        "media/Other.bank",
        "media/Traps.bank",
        "media/Character.bank",
        "media/Music.bank",
        "media/Audience.bank",
        "media/Menu.bank",
        "media/Cards.bank",
        "media/interface.bank",
        "media/MiniGames.bank",
        "media/Cutscenes.bank",
    };
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_titlescreen.plist";
    static constexpr const char* kSplashMovie = "cutscenes/TVL_splashscreen.lwfdata/TVL_splashscreen.lwf";
    static constexpr const char* kSplashSound = "event:/Interface/splashScreens";
    static constexpr float kAssetDelay = 0.5f;
    static constexpr float kTitleFadeSeconds = 0.25f;

    // Autoreleased; null when the colour layer cannot be set up.
    static dzLoadingScene* create();
    // Withdraws the banks-loaded callback while the banks are still loading.
    ~dzLoadingScene() override;

    bool init() override;

    // The delayed start-up step: the asset registration, then the bank loads.
    void loadAssets();
    // Starts every bank load, then waits for the audio manager's report.
    void loadSoundBanks();
    // From the audio manager's update, once no bank is left loading: hides
    // the picture and plays the splash with its sound. The callback is
    // withdrawn, so the manager keeps no pointer to the layer.
    void onBanksLoaded();
    // Each frame while the splash plays: its last frame shown ends it.
    void update(float dt) override;
    // Marks the splash shown and leaves for the title when the banks are in too.
    void onSplashFinished();

    bool areAssetsLoaded() const { return _assetsLoaded; }
    bool areBanksLoaded() const { return banksLoaded; }
    bool isSplashFinished() const { return splashFinished; }
    engine::LWFNode* getSplashMovie() const { return splashMovie; }
    engine::Sprite* getTitleImage() const { return titleImage; }
    engine::Sprite* getLoadingIndicator() const { return loadingIndicator; }

protected:
    dzLoadingScene() = default;

private:
    // A child sprite of the frame at `position`, scaled 2 with aliased
    // texture filtering; null (logged) when the frame is missing.
    engine::Sprite* addPixelSprite(const char* frameName, const engine::Vec2& position);
    // The splash movie fitted to the layer, or null (logged).
    engine::LWFNode* addSplashMovie();

    bool banksLoaded = false;
    bool splashFinished = false;
    engine::LWFNode* splashMovie = nullptr;
    engine::Sprite* titleImage = nullptr;
    engine::Sprite* loadingIndicator = nullptr;
    bool _assetsLoaded = false;
    bool _banksRequested = false;
};
