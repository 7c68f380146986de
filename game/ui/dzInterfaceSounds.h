#pragma once

// The interface sound events of the menus, played through dzAudioManager.
namespace dzInterfaceSound {

// A widget becomes selected (buttons, switch, label button, challenge button, label selector, collection
// items).
inline constexpr const char* kButtonSelect = "event:/Interface/buttonSelect";
// A widget is activated (the same widgets but the label selector; only unlocked challenge buttons).
inline constexpr const char* kButtonPress = "event:/Interface/buttonPress";
// A locked challenge button is activated.
inline constexpr const char* kButtonLocked = "event:/Interface/buttonLocked";
// The game-mode selector changes mode.
inline constexpr const char* kGameModeSelect = "event:/Interface/gameModeSelect";
// A result or board menu comes in.
inline constexpr const char* kMenuBoard = "event:/Interface/menuBoard";
// A card is bought in the shop.
inline constexpr const char* kCardBuy = "event:/Interface/cardBuy";
// The hub shows an arena unlock.
inline constexpr const char* kArenaUnlock = "event:/Interface/arenaUnlock";
// The menu music loop (title, credits, hub).
inline constexpr const char* kMenuMusic = "event:/Interface/menu";
// The title screen.
inline constexpr const char* kTitleScreen = "event:/Interface/titleScreen";
// The splash animation after loading.
inline constexpr const char* kSplashScreens = "event:/Interface/splashScreens";

} // namespace dzInterfaceSound
