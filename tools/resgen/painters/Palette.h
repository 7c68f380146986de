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

// The hub's buildings, each its own so a probe tells which one it sees: arena one's red stands
// round a green field under pennants of its day sky, arena two's big top in its evening's orange
// over a plum wall, arena three's hall in its valley's purples, the shop's purple awning and front
// over wooden posts, the entrance's sandstone gate open on the sky and fields outside. Each building's highlight
// washes it in its glow colour at the glow's alpha and rims it brighter.
constexpr Rgba kArenaOne { 200, 70, 60, 255 };
constexpr Rgba kArenaOneField { 80, 155, 70, 255 };
constexpr Rgba kArenaOneFlag { 110, 165, 235, 255 };
constexpr Rgba kArenaTwo { 220, 115, 55, 255 };
constexpr Rgba kArenaTwoWall { 120, 50, 75, 255 };
constexpr Rgba kArenaTwoFlag { 235, 200, 70, 255 };
constexpr Rgba kTentCream { 240, 225, 195, 255 };
constexpr Rgba kArenaThree { 125, 90, 180, 255 };
constexpr Rgba kArenaThreeDome { 175, 155, 225, 255 };
constexpr Rgba kArenaThreeCornice { 215, 205, 235, 255 };
constexpr Rgba kArenaThreeLantern { 235, 195, 70, 255 };
constexpr Rgba kShop { 160, 70, 190, 255 };
constexpr Rgba kShopWood { 105, 62, 32, 255 };
constexpr Rgba kShopGoodsA { 225, 60, 50, 255 };
constexpr Rgba kShopGoodsB { 245, 200, 60, 255 };
constexpr Rgba kShopGoodsC { 90, 180, 80, 255 };
constexpr Rgba kEntrance { 195, 160, 110, 255 };
constexpr Rgba kEntranceRoad { 215, 195, 150, 255 };
constexpr Rgba kEntranceSky { 150, 200, 240, 255 };
constexpr Rgba kEntranceField { 95, 165, 75, 255 };
// The buildings' white trim, poles and dark openings.
constexpr Rgba kHubTrim { 240, 235, 225, 255 };
constexpr Rgba kHubPole { 90, 80, 75, 255 };
constexpr Rgba kHubDoor { 40, 25, 35, 255 };
constexpr Rgba kArenaOneGlow { 255, 215, 175, 100 };
constexpr Rgba kArenaTwoGlow { 255, 225, 110, 100 };
constexpr Rgba kArenaThreeGlow { 190, 215, 255, 100 };
constexpr Rgba kShopGlow { 250, 175, 245, 100 };
constexpr Rgba kEntranceGlow { 255, 240, 185, 100 };
// The hub's clouds and the new offer's ribbon (its light caption reads 7:1 on it).
constexpr Rgba kCloudWhite { 250, 250, 255, 235 };
constexpr Rgba kCloudShade { 180, 195, 220, 235 };
constexpr Rgba kRibbonRed { 155, 30, 45, 255 };

// Pickups without a colour word: the barrel's wood and the coin's metal.
constexpr Rgba kBarrelWood { 165, 100, 45, 255 };
constexpr Rgba kCoinGold { 250, 205, 50, 255 };
// The arcade card slot's gold frame.
constexpr Rgba kSlotGold { 235, 195, 70, 255 };

// Projectiles, apart from the players' blue and orange and the pickups' yellow: each kind its own.
constexpr Rgba kNailSteel { 200, 205, 215, 255 };
constexpr Rgba kBulletSteel { 80, 85, 100, 255 };
constexpr Rgba kBulletCopper { 185, 80, 55, 255 };
constexpr Rgba kBulletTrail { 255, 160, 80, 255 };
constexpr Rgba kGooGreen { 70, 185, 55, 255 };
constexpr Rgba kGooLight { 160, 230, 90, 255 };
constexpr Rgba kBoltWhite { 250, 245, 255, 255 };
constexpr Rgba kBoltViolet { 170, 105, 250, 255 };
constexpr Rgba kLaserRed { 225, 30, 45, 255 };
constexpr Rgba kIce { 215, 240, 255, 255 };
constexpr Rgba kIceEdge { 110, 170, 215, 255 };
constexpr Rgba kFlameRed { 225, 55, 30, 255 };
constexpr Rgba kFlameCore { 255, 235, 150, 255 };
constexpr Rgba kBladeSteel { 175, 180, 190, 255 };
constexpr Rgba kDartBody { 235, 235, 240, 255 };
constexpr Rgba kSweeperCyan { 120, 240, 250, 255 };
constexpr Rgba kWaterDrop { 140, 200, 250, 255 };
constexpr Rgba kSmokeGrey { 150, 150, 155, 255 };
// The yellow boulder's dull sandstone (a coin is a bright, shining gold).
constexpr Rgba kBoulderSandstone { 205, 170, 80, 255 };

// Power-up overlays, each card its own colour: the shield's ring and badge, the magnet's red and
// its field lines, the greed coins' rim, the athlete's band and chevrons, the cyclops eye, the
// deathless halo, the icarus wings, the invisible card's dotted outline and the jetpack.
constexpr Rgba kShieldRing { 120, 220, 255, 235 };
constexpr Rgba kShieldBadge { 30, 150, 230, 255 };
constexpr Rgba kMagnetRed { 220, 30, 40, 255 };
constexpr Rgba kMagnetShine { 255, 190, 190, 255 };
constexpr Rgba kMagnetField { 255, 120, 220, 220 };
constexpr Rgba kGreedRim { 150, 95, 10, 255 };
constexpr Rgba kAthleteGreen { 40, 190, 70, 255 };
constexpr Rgba kAthleteLight { 180, 255, 170, 255 };
constexpr Rgba kEyeWhite { 250, 250, 245, 255 };
constexpr Rgba kCyclopsLid { 110, 40, 130, 255 };
constexpr Rgba kCyclopsIris { 200, 30, 60, 255 };
constexpr Rgba kHalo { 255, 235, 140, 255 };
constexpr Rgba kHaloLight { 255, 255, 220, 255 };
constexpr Rgba kWingWhite { 250, 250, 255, 255 };
constexpr Rgba kWingLine { 120, 150, 200, 255 };
constexpr Rgba kInvisibleDots { 200, 160, 255, 230 };
constexpr Rgba kInvisibleLight { 240, 225, 255, 255 };
constexpr Rgba kJetMetal { 160, 165, 180, 255 };
constexpr Rgba kJetCap { 200, 40, 40, 255 };
constexpr Rgba kJetStrap { 60, 45, 35, 255 };
constexpr Rgba kJetNozzle { 255, 140, 30, 255 };

// Gore by the death it shows: blood, ice, ash and bones.
constexpr Rgba kBlood { 195, 20, 30, 255 };
constexpr Rgba kBloodDark { 105, 5, 15, 255 };
constexpr Rgba kBloodLight { 245, 95, 95, 255 };
constexpr Rgba kGibIce { 175, 225, 250, 255 };
constexpr Rgba kGibIceDark { 50, 110, 180, 255 };
constexpr Rgba kGibIceLight { 235, 250, 255, 255 };
constexpr Rgba kAsh { 42, 38, 38, 255 };
constexpr Rgba kAshDark { 12, 10, 12, 255 };
constexpr Rgba kAshLight { 150, 145, 140, 255 };
constexpr Rgba kBone { 235, 228, 205, 255 };
constexpr Rgba kBoneShadow { 120, 110, 90, 255 };

// The card machine: its steel plate is the machine family's colour, so the board
// reads as kMachine; a near-black for its lines, the reel's recess and the signs' number windows
// (red digits read 5.25:1 there); the red push button, the head's dim and lit faces, its lamp
// and the cursor, the hands' gloves and the out-of-service sign's plank.
constexpr Rgba kMachineMetal = kMachine;
constexpr Rgba kMachineDark { 30, 32, 40, 255 };
constexpr Rgba kMachineRecess { 22, 24, 30, 255 };
// The board's lower glass: faint, so what is behind it shows.
constexpr Rgba kMachineGlass { 150, 185, 205, 60 };
constexpr Rgba kMachineGlassGlint { 235, 245, 255, 70 };
constexpr Rgba kMachineSignWindow { 0, 0, 0, 255 };
constexpr Rgba kMachineButton { 215, 40, 40, 255 };
constexpr Rgba kMachineFace { 150, 165, 160, 255 };
constexpr Rgba kMachineFaceLit { 250, 225, 120, 255 };
constexpr Rgba kMachineLamp { 255, 215, 60, 255 };
constexpr Rgba kMachineHand { 235, 235, 225, 255 };
constexpr Rgba kOutOfServicePlank { 235, 225, 200, 255 };

// The round's clock: a cream dial in a dark rim, apart from every arena's sky, under a dark red
// fill (5:1 against the dial); the cage's iron bars.
constexpr Rgba kClockDial { 245, 240, 222, 255 };
constexpr Rgba kClockRim { 35, 35, 45, 255 };
constexpr Rgba kClockFill { 195, 30, 40, 255 };
constexpr Rgba kCageIron { 70, 72, 84, 255 };

// Bombs: a black body under a burning fuse, flashing red; defused, slate grey. The cauldrons'
// count plate; the parachute's red and white; the kind icons' light face and dark outline,
// read on the campaign tiles at their low opacity.
constexpr Rgba kBombBody { 35, 35, 42, 255 };
constexpr Rgba kBombFlash { 170, 35, 30, 255 };
constexpr Rgba kBombDefused { 120, 135, 150, 255 };
constexpr Rgba kSpark { 255, 225, 90, 255 };
constexpr Rgba kCauldronPlate { 30, 24, 24, 255 };
constexpr Rgba kParachuteRed { 215, 45, 50, 255 };
constexpr Rgba kIconFace { 255, 255, 255, 255 };
constexpr Rgba kIconInk { 40, 28, 24, 255 };

// The background life, quieter than the players, traps and pickups: the audience's puppets (dark
// dull silhouettes, each its own tone, every two apart by more than the checks' pixel step), the
// rides' steel, stone and cars, the animals, and the hub's train, sea monster, birds, bubbles, flags,
// tent, sign and gate.
constexpr Rgba kPuppetToneA { 78, 52, 50, 255 }; // brick
constexpr Rgba kPuppetToneB { 48, 66, 50, 255 }; // moss
constexpr Rgba kPuppetToneC { 66, 50, 80, 255 }; // plum
constexpr Rgba kPuppetToneD { 40, 60, 80, 255 }; // slate
constexpr Rgba kPuppetSkin { 190, 152, 122, 255 };
constexpr Rgba kPuppetHair { 70, 45, 35, 255 };
constexpr Rgba kPuppetLegs { 55, 50, 62, 255 };
constexpr Rgba kPuppetInk { 30, 25, 30, 255 };
constexpr Rgba kRideSteel { 135, 130, 145, 255 };
constexpr Rgba kRideSteelDark { 70, 65, 80, 255 };
constexpr Rgba kRideStone { 150, 135, 115, 255 };
constexpr Rgba kRideCar { 150, 60, 60, 255 };
constexpr Rgba kRideCarFront { 120, 45, 55, 255 };
constexpr Rgba kClimberShirt { 90, 120, 60, 255 };
constexpr Rgba kElephant { 130, 130, 140, 255 };
constexpr Rgba kElephantTusk { 235, 228, 205, 255 };
constexpr Rgba kPlaneBody { 205, 205, 210, 255 };
constexpr Rgba kPlaneStripe { 170, 50, 55, 255 };
constexpr Rgba kPlaneWindow { 70, 80, 95, 255 };
constexpr Rgba kBirdInk { 45, 45, 55, 255 };
constexpr Rgba kWheelRim { 155, 75, 60, 255 };
constexpr Rgba kWheelLamp { 250, 236, 196, 255 };
constexpr Rgba kWheelCabin { 70, 130, 120, 255 };
constexpr Rgba kBalloonStripe { 170, 75, 60, 255 };
constexpr Rgba kBalloonPanel { 225, 215, 200, 255 };
constexpr Rgba kBasket { 120, 80, 45, 255 };
constexpr Rgba kTrainEngine { 55, 80, 70, 255 };
constexpr Rgba kTrainCar { 140, 60, 55, 255 };
constexpr Rgba kSteam { 235, 235, 240, 200 };
constexpr Rgba kSeaMonster { 70, 140, 100, 255 };
constexpr Rgba kWaterLine { 170, 215, 235, 255 };
constexpr Rgba kGullWhite { 240, 240, 245, 255 };
constexpr Rgba kBubbleRim { 200, 235, 250, 230 };
constexpr Rgba kPinwheelA { 150, 65, 150, 255 };
constexpr Rgba kPinwheelB { 235, 230, 240, 255 };
constexpr Rgba kTentWall { 230, 220, 200, 255 };
constexpr Rgba kTentStripe { 170, 50, 60, 255 };
constexpr Rgba kFlagOne { 180, 45, 50, 255 };
constexpr Rgba kFlagTwo { 50, 140, 120, 255 };
constexpr Rgba kFish { 150, 160, 175, 255 };
constexpr Rgba kSignWood { 125, 85, 50, 255 };
constexpr Rgba kGateStone { 160, 145, 130, 255 };
// Arena three's mountain behind the rides, with its snowy peak.
constexpr Rgba kMountain { 80, 70, 105, 255 };
constexpr Rgba kMountainSnow { 225, 225, 235, 255 };

// Trap parts: the barrel manipulator's glass (a pale pane the barrel shows through, its rim and
// glint), the loop blocker's steel, its hazard stripes and warning lamp, and the heat-seeking
// rocket's dark body and glowing seeker head.
constexpr Rgba kGlassPane { 215, 238, 250, 46 };
constexpr Rgba kGlassRim { 190, 225, 245, 215 };
constexpr Rgba kGlassGlint { 255, 255, 255, 190 };
constexpr Rgba kGlassBase { 85, 90, 105, 255 };
constexpr Rgba kLoopSteel { 125, 130, 142, 255 };
constexpr Rgba kLoopDark { 48, 50, 60, 255 };
constexpr Rgba kHazardYellow { 235, 190, 35, 255 };
constexpr Rgba kWarningLamp { 240, 40, 35, 255 };
constexpr Rgba kSeekerBody { 70, 72, 82, 255 };
constexpr Rgba kSeekerBand { 230, 95, 25, 255 };
constexpr Rgba kSeekerHeat { 255, 70, 30, 255 };

// Lights: arena three's sun, arena two's evening shafts, the spotlight, the spawn beam, the rays
// under the water filler's surface and a floor button's light and shine. Each its own tint; the
// painters fade them to nothing at their soft edges.
constexpr Rgba kSunGlow { 255, 236, 170, 255 };
constexpr Rgba kDuskRay { 255, 205, 150, 255 };
constexpr Rgba kSpotlight { 255, 250, 215, 255 };
constexpr Rgba kSpawnBeam { 200, 240, 255, 255 };
constexpr Rgba kWaterRay { 150, 225, 255, 255 };
constexpr Rgba kButtonLight { 255, 250, 225, 255 };

// Card marks: the glow behind a card lying in the arena and the light running round an active
// card's edge; the spinning card's face; the soot of a rocket's scorch mark; the stage curtains'
// velvet and gold trim; the empty card place of the arcade shuffle.
constexpr Rgba kCardGlow { 255, 225, 120, 255 };
constexpr Rgba kCardFace { 250, 244, 225, 255 };
constexpr Rgba kSoot { 28, 24, 22, 255 };
constexpr Rgba kCurtainRed { 150, 25, 35, 255 };
constexpr Rgba kCurtainGold { 215, 170, 60, 255 };
constexpr Rgba kCardPlace { 20, 16, 28, 220 };

// The follow-up challenge's floor buttons stand on a steel plate.
constexpr Rgba kButtonPlate { 85, 90, 100, 255 };
// The cauldron challenge's potion bottles: pale glass with a cork.
constexpr Rgba kPotionGlass { 215, 235, 240, 200 };
constexpr Rgba kPotionCork { 150, 100, 55, 255 };
// Platform lamps, lit and out; a burned platform's charred wood and embers.
constexpr Rgba kLampOn { 255, 225, 120, 255 };
constexpr Rgba kLampOff { 60, 50, 45, 255 };
constexpr Rgba kCharcoal { 35, 28, 25, 255 };
constexpr Rgba kEmber { 250, 120, 40, 255 };
// The director's speech bubble's outline (its fill is kCream).
constexpr Rgba kBubbleInk { 70, 55, 45, 255 };
// The rocket carrier's empty launcher.
constexpr Rgba kHolsterSteel { 120, 125, 130, 255 };
constexpr Rgba kHolsterBore { 25, 25, 30, 255 };
// Arena one's flag poles.
constexpr Rgba kFlagPole { 110, 110, 115, 255 };

// Shared by the traps, shots and effects: pure white for glints and shines, a near-black ink for
// dark parts, the sand of the worm and its shots and the water of the cannon and the filler.
constexpr Rgba kShine { 255, 255, 255, 255 };
constexpr Rgba kInk { 30, 30, 35, 255 };
constexpr Rgba kSand { 205, 175, 110, 255 };
constexpr Rgba kSandDark { 170, 140, 85, 255 };
constexpr Rgba kWater { 150, 210, 255, 255 };

// Trap carriers, each kind its own colours: the gattler's steel and muzzle glow, the goo tank, the
// lightning and nail gun housings with their bolt and nails, the dropper's wood and weight, the
// rocket's and the heat seeker's tubes with their red nose and the seeker's sight, the tripod, the
// shredder's blade, the sweeper's housing, the water cannon and filler, the beehive with its bees,
// the manipulator's housing and magnet, the flame thrower's pipe and flame, the sticky smoke and
// its grenade, the birdcage and its bird's beak, the boulder and its cup; the carriers' white.
constexpr Rgba kTrapWhite { 245, 245, 240, 255 };
constexpr Rgba kGattlerSteel { 120, 125, 135, 255 };
constexpr Rgba kMuzzleGlow { 250, 210, 60, 255 };
constexpr Rgba kGooTank { 80, 175, 50, 255 };
constexpr Rgba kLightningHousing { 40, 40, 90, 255 };
constexpr Rgba kLightningBolt { 250, 230, 60, 255 };
constexpr Rgba kNailgunHousing { 90, 110, 145, 255 };
constexpr Rgba kNailgunNails { 220, 220, 230, 255 };
constexpr Rgba kDropperWood { 150, 100, 50, 255 };
constexpr Rgba kDropperWeight { 120, 120, 125, 255 };
constexpr Rgba kRocketTube { 95, 120, 60, 255 };
constexpr Rgba kHeatSeekerTube { 60, 60, 70, 255 };
constexpr Rgba kRocketNose { 210, 40, 35, 255 };
constexpr Rgba kSeekerSight { 250, 120, 40, 255 };
constexpr Rgba kTripodLegs { 70, 70, 60, 255 };
constexpr Rgba kTripodHead { 150, 150, 90, 255 };
constexpr Rgba kShredderBlade { 170, 170, 180, 255 };
constexpr Rgba kSweeperHousing { 110, 55, 150, 255 };
constexpr Rgba kWaterCannon { 35, 100, 200, 255 };
constexpr Rgba kWaterFillerTank { 30, 150, 160, 255 };
constexpr Rgba kBeehiveWax { 215, 160, 40, 255 };
constexpr Rgba kBeeYellow { 250, 220, 60, 255 };
constexpr Rgba kManipulatorHousing { 125, 130, 150, 255 };
constexpr Rgba kManipulatorMagnet { 215, 35, 45, 255 };
constexpr Rgba kFlamePipe { 100, 85, 75, 255 };
constexpr Rgba kFlameOrange { 245, 120, 20, 255 };
constexpr Rgba kFlameYellow { 250, 225, 60, 255 };
constexpr Rgba kStickySmoke { 175, 175, 180, 255 };
constexpr Rgba kGrenadeShell { 50, 90, 45, 255 };
constexpr Rgba kBirdcageBars { 200, 160, 50, 255 };
constexpr Rgba kBeak { 240, 150, 40, 255 };
constexpr Rgba kBoulderStone { 140, 130, 120, 255 };
constexpr Rgba kBoulderCup { 110, 75, 40, 255 };

// Shots: the laser's core, the steel crate and its rivets, the bees' wings and bands, damp and
// melting icicles, the spiked mine, the players' darts (pale and dark, each with
// its band), the rocket's exhaust, the smoke barrel's tin and label, the grenade's pin and the
// sweeper's charge.
constexpr Rgba kLaserCore { 255, 210, 210, 255 };
constexpr Rgba kCrateSteel { 105, 110, 120, 255 };
constexpr Rgba kCrateRivet { 220, 220, 225, 255 };
constexpr Rgba kBeeWing { 235, 245, 255, 230 };
constexpr Rgba kBeeBand { 230, 170, 40, 255 };
constexpr Rgba kIceDamp { 165, 205, 240, 255 };
constexpr Rgba kIceMelt { 160, 205, 240, 255 };
constexpr Rgba kMineBody { 60, 60, 70, 255 };
constexpr Rgba kMineCore { 90, 90, 100, 255 };
constexpr Rgba kDartPale { 225, 225, 230, 255 };
constexpr Rgba kDartDark { 55, 55, 65, 255 };
constexpr Rgba kDartPaleBand { 90, 30, 120, 255 };
constexpr Rgba kDartDarkBand { 140, 230, 120, 255 };
constexpr Rgba kRocketExhaust { 250, 230, 120, 255 };
constexpr Rgba kSmokeBarrelTin { 95, 120, 85, 255 };
constexpr Rgba kSmokeBarrelLabel { 210, 215, 200, 255 };
constexpr Rgba kGrenadePin { 200, 190, 170, 255 };
constexpr Rgba kSweeperCharge { 190, 150, 250, 255 };

// Effects, each in its own tones (light, then dark): the fireworks' sparks, the barrel's poof, air
// bubbles, the barrel burst's smoke, the barrel's glint, the dissolving cloud, the boulder's dust
// and grit, the comet's heat, the jetpack's gas, the card's poof, the shield's shards, the
// vanishing smoke, the muzzle flare, ricochet sparks, the jump and landing dust, the platform's
// burst, the rocket's burst, the scorch smoke, the shredder's grit, the sweeper's distortion and
// the water's bubbles and splash.
constexpr Rgba kFireworkRed { 230, 50, 50, 255 };
constexpr Rgba kFireworkGreen { 80, 210, 90, 255 };
constexpr Rgba kFireworkViolet { 160, 100, 240, 255 };
constexpr Rgba kFireworkWhite { 250, 250, 250, 255 };
constexpr Rgba kFireworkCyan { 90, 220, 230, 255 };
constexpr Rgba kFireworkLime { 190, 230, 70, 255 };
constexpr Rgba kPoofCream { 250, 240, 215, 255 };
constexpr Rgba kPoofCreamShade { 215, 195, 160, 255 };
constexpr Rgba kAirBubble { 215, 240, 255, 255 };
constexpr Rgba kBurstSmoke { 110, 90, 80, 255 };
constexpr Rgba kGlintGold { 255, 240, 170, 255 };
constexpr Rgba kDissolveLilac { 185, 150, 225, 255 };
constexpr Rgba kBoulderDust { 130, 108, 85, 255 };
constexpr Rgba kBoulderDustDark { 95, 78, 60, 255 };
constexpr Rgba kBoulderGrit { 80, 70, 60, 255 };
constexpr Rgba kCometHot { 215, 45, 25, 255 };
constexpr Rgba kJetGas { 120, 200, 255, 255 };
constexpr Rgba kJetGasCore { 200, 235, 255, 255 };
constexpr Rgba kCardPoof { 248, 248, 252, 255 };
constexpr Rgba kCardPoofShade { 205, 205, 220, 255 };
constexpr Rgba kShieldShard { 60, 200, 190, 255 };
constexpr Rgba kVanishSmoke { 215, 215, 225, 255 };
constexpr Rgba kVanishSmokeDark { 170, 170, 185, 255 };
constexpr Rgba kMuzzleFlare { 240, 90, 40, 255 };
constexpr Rgba kRicochetSpark { 255, 245, 200, 255 };
constexpr Rgba kRicochetSparkHot { 250, 120, 60, 255 };
constexpr Rgba kDoubleJumpDust { 215, 205, 185, 255 };
constexpr Rgba kDoubleJumpDustDark { 170, 160, 140, 255 };
constexpr Rgba kJumpDust { 180, 155, 120, 255 };
constexpr Rgba kJumpDustDark { 140, 118, 90, 255 };
constexpr Rgba kLandDust { 150, 128, 100, 255 };
constexpr Rgba kLandDustDark { 115, 96, 74, 255 };
constexpr Rgba kPlatformSmoke { 70, 60, 55, 255 };
constexpr Rgba kPlatformChunk { 170, 105, 50, 255 };
constexpr Rgba kPlatformChunkDark { 120, 75, 35, 255 };
constexpr Rgba kRocketSmoke { 80, 70, 70, 255 };
constexpr Rgba kRocketSmokeLight { 110, 95, 90, 255 };
constexpr Rgba kRocketFire { 250, 70, 20, 255 };
constexpr Rgba kScorchSmoke { 90, 82, 80, 255 };
constexpr Rgba kScorchSmokeDark { 40, 36, 38, 255 };
constexpr Rgba kShredderGrit { 170, 170, 165, 255 };
constexpr Rgba kShredderGritDark { 125, 125, 122, 255 };
constexpr Rgba kDistortViolet { 170, 120, 250, 255 };
constexpr Rgba kWaterBubble { 90, 170, 245, 255 };
constexpr Rgba kSplashWater { 70, 160, 245, 255 };

// Pickups and icons: the balloon's string and a failed balloon's grey, the time icon's face and
// hand (its rim is the round clock's), the wallet's leather and clasp, the bomb's fuse, the
// parachute's lines and the bird trap's pigeon.
constexpr Rgba kBalloonString { 90, 90, 100, 255 };
constexpr Rgba kBalloonFailGrey { 120, 115, 105, 255 };
constexpr Rgba kClockIconFace { 240, 240, 232, 255 };
constexpr Rgba kClockIconHand { 200, 40, 40, 255 };
constexpr Rgba kWalletLeather { 45, 125, 75, 255 };
constexpr Rgba kWalletClasp { 240, 200, 40, 255 };
constexpr Rgba kBombFuse { 150, 120, 80, 255 };
constexpr Rgba kParachuteLine { 90, 80, 70, 255 };
constexpr Rgba kPigeonGrey { 140, 145, 160, 255 };
constexpr Rgba kPigeonInk { 60, 62, 80, 255 };

// The players' eyes, legs, player one's lit edge and white trim; the director's skin. The legs are
// light enough for 3:1 against every arena's backdrop; the edge, lighter than player one's blue,
// for 1.5:1, and still darker in grey than player two's orange.
constexpr Rgba kEyeInk { 30, 30, 40, 255 };
constexpr Rgba kPlayerOneLegs { 150, 195, 250, 255 };
constexpr Rgba kPlayerTwoLegs { 250, 210, 140, 255 };
constexpr Rgba kPlayerOneEdge { 90, 140, 235, 255 };
constexpr Rgba kPlayerOneTrim { 250, 250, 250, 255 };
constexpr Rgba kDirectorSkin { 235, 190, 150, 255 };

// Widgets: the arrow buttons' light arrow (grey while disabled), the switch's knob rim and its
// dark knob while off, the card box's rim, the arena's push arrow and its edge, and the number
// selector's light window.
constexpr Rgba kArrowInk { 255, 241, 205, 255 };
constexpr Rgba kArrowInkDisabled { 90, 90, 90, 255 };
constexpr Rgba kSwitchKnobRim { 200, 230, 205, 255 };
constexpr Rgba kSwitchKnobOff { 35, 35, 45, 255 };
constexpr Rgba kCardBoxRim { 120, 95, 70, 255 };
constexpr Rgba kPushArrow { 250, 215, 40, 255 };
constexpr Rgba kPushArrowEdge { 60, 45, 10, 255 };
constexpr Rgba kNumberWindow { 245, 240, 225, 255 };

// Scenery's cloud puffs and the cloud platform's puffs and rim; the hub's trees; the padlock's
// steel shackle; the machine signs' band.
constexpr Rgba kCloudPuff { 250, 250, 255, 200 };
constexpr Rgba kCloudPlatform { 250, 250, 255, 230 };
constexpr Rgba kCloudPlatformRim { 170, 185, 210, 230 };
constexpr Rgba kTreeTrunk { 110, 70, 35, 255 };
constexpr Rgba kFir { 40, 120, 60, 255 };
constexpr Rgba kTreeLeaves { 50, 125, 45, 255 };
constexpr Rgba kPadlockSteel { 185, 185, 200, 255 };
constexpr Rgba kMachineSignBand { 45, 50, 62, 255 };

} // namespace resgen
