#pragma once

#include "engine/scenegraph/LayerColor.h"

#include <array>

namespace engine {
class Sprite;
}

// The first thing on screen: the still title picture with a turning loading
// indicator on black. Half a second after the layer starts running it
// registers the game's shader programs, resident sprite sheets and animations
// and starts loading the sound banks without blocking; it then stays on screen.
// Missing art or banks are logged and left out. Once the banks are loaded it
// fades to an arcade round in the first arena (the menus come later).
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
    static constexpr float kAssetDelay = 0.5f;
    static constexpr float kRoundFadeSeconds = 0.25f;

    // Autoreleased; null when the colour layer cannot be set up.
    static dzLoadingScene* create();
    // Withdraws the banks-loaded callback while the banks are still loading.
    ~dzLoadingScene() override;

    bool init() override;

    // The delayed start-up step: the asset registration, then the bank loads.
    void loadAssets();
    // Starts every bank load, then waits for the audio manager's report.
    void loadSoundBanks();
    // From the audio manager's update, once no bank is left loading; the
    // callback is withdrawn, so the manager keeps no pointer to the layer.
    // Then the first round starts.
    void onBanksLoaded();
    // Makes an arcade round in the first arena current and fades to it; the
    // loading screen stays (logged) when the round cannot be built.
    void startFirstRound();

    bool areAssetsLoaded() const { return _assetsLoaded; }
    bool areBanksLoaded() const { return _banksLoaded; }

protected:
    dzLoadingScene() = default;

private:
    // A child sprite of the frame at `position`, scaled 2 with aliased
    // texture filtering; null (logged) when the frame is missing.
    engine::Sprite* addPixelSprite(const char* frameName, const engine::Vec2& position);

    bool _assetsLoaded = false;
    bool _banksRequested = false;
    bool _banksLoaded = false;
    engine::Sprite* _titleImage = nullptr;
    engine::Sprite* _loadingIndicator = nullptr;
};
