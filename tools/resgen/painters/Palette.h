#pragma once

// The placeholder art's named colours, shared by the painters and by the tests that probe for
// them. A change of the art's colours is one edit here.

#include "tools/resgen/Rgba.h"

namespace resgen {

constexpr Rgba kClear { 0, 0, 0, 0 };

// Widget states. The enabled ones are dark enough for the light captions (4.5:1 at least) and lie
// apart in brightness, so they also read in grey; the disabled ones are light and dim.
constexpr Rgba kNormal { 50, 100, 200, 255 }; // blue
constexpr Rgba kSelected { 115, 25, 15, 255 }; // brick red
constexpr Rgba kPressed { 50, 15, 5, 255 }; // dark brown
constexpr Rgba kDisabled { 150, 150, 150, 255 }; // light grey; also a locked entry
constexpr Rgba kDisabledSelected { 205, 180, 225, 255 }; // pale purple
// The bright frame that marks a selected switch, card box or arena.
constexpr Rgba kHighlight { 240, 200, 40, 255 };
// The settings switch's track.
constexpr Rgba kSwitchOn { 70, 190, 90, 255 };
constexpr Rgba kSwitchOff { 115, 115, 125, 255 };
// The hub's mode selector: a plain light board under its dark caption.
constexpr Rgba kSelectorBoard { 235, 225, 200, 255 };

// Padlocks: closed red, a card's opened lock green.
constexpr Rgba kLockRed { 200, 50, 45, 255 };
constexpr Rgba kLockOpen { 80, 200, 100, 255 };

// Player one is blue, player two orange.
constexpr Rgba kPlayerOne { 60, 110, 220, 255 };
constexpr Rgba kPlayerTwo { 240, 150, 50, 255 };
constexpr Rgba kSkin { 240, 200, 160, 255 };

// Family base colours: a frame without a look of its own is a shape in its family's colour.
constexpr Rgba kWhitePixel { 255, 255, 255, 255 };
constexpr Rgba kPowerup { 40, 200, 210, 200 }; // see-through cyan
constexpr Rgba kGore { 150, 20, 25, 255 };
constexpr Rgba kEffect { 250, 150, 40, 230 };
// Pickups; also the target balloon and the things of neither player.
constexpr Rgba kPickup { 240, 200, 50, 255 };
constexpr Rgba kCard { 150, 80, 200, 255 }; // also the card back
constexpr Rgba kTrap { 200, 60, 50, 255 };
constexpr Rgba kProjectile { 190, 35, 35, 255 };
constexpr Rgba kPlatform { 140, 95, 55, 255 };
constexpr Rgba kHud { 90, 90, 105, 255 };
// The crowd is tan, apart from the pink and white balloons and the pink of nothing else.
constexpr Rgba kAudience { 185, 150, 105, 255 };
constexpr Rgba kScenery { 95, 140, 85, 255 };
// The skies are deep enough for the white counters over them: arena one's day, arena two's
// evening and arena three's valley.
constexpr Rgba kSky { 45, 95, 165, 255 };
constexpr Rgba kDusk { 150, 70, 45, 255 };
constexpr Rgba kValley { 90, 60, 140, 255 };
constexpr Rgba kLight { 255, 240, 160, 130 };
// Dark wood: light captions and the own leaderboard row read on it.
constexpr Rgba kBoard { 52, 34, 20, 255 };
constexpr Rgba kFlipCard { 230, 225, 210, 255 };
constexpr Rgba kIcon { 250, 190, 60, 255 };
constexpr Rgba kHub { 70, 170, 90, 255 };
constexpr Rgba kMachine { 120, 130, 150, 255 };
constexpr Rgba kDirector { 130, 70, 160, 255 }; // also his suit
// A plain cream found by no other family, so pixel probes can tell the speech bubble; also the
// logo's letters.
constexpr Rgba kCream { 250, 236, 196, 255 };
// The title picture and the logo's plate.
constexpr Rgba kTitle { 40, 120, 130, 255 };

// Colour words of frame names.
constexpr Rgba kPink { 255, 70, 200, 255 };
constexpr Rgba kWhite { 245, 245, 245, 255 };
constexpr Rgba kRed { 210, 35, 35, 255 };
constexpr Rgba kBlue { 40, 90, 225, 255 };
constexpr Rgba kGreen { 40, 170, 60, 255 };
constexpr Rgba kYellow { 250, 215, 40, 255 };
constexpr Rgba kOrange { 245, 130, 20, 255 };
constexpr Rgba kPurple { 140, 60, 190, 255 };
constexpr Rgba kBlack { 25, 25, 30, 255 };
constexpr Rgba kGold { 225, 175, 35, 255 };
constexpr Rgba kSilver { 190, 195, 205, 255 };
constexpr Rgba kBronze { 175, 105, 50, 255 };

// The hub's buildings, each its own so a probe tells which one it sees.
constexpr Rgba kArenaOne { 200, 70, 60, 255 };
constexpr Rgba kArenaTwo { 60, 100, 210, 255 };
constexpr Rgba kArenaThree { 220, 190, 40, 255 };
constexpr Rgba kShop { 160, 70, 190, 255 };
constexpr Rgba kEntrance { 230, 130, 40, 255 };

// Pickups without a colour word: the barrel's wood and the coin's metal.
constexpr Rgba kBarrelWood { 165, 100, 45, 255 };
constexpr Rgba kCoinGold { 250, 205, 50, 255 };
// The arcade card slot's gold frame.
constexpr Rgba kSlotGold { 235, 195, 70, 255 };

} // namespace resgen
