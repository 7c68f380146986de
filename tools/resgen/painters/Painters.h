#pragma once

// The painters of the frames that have a look of their own, by subject. FramePainter's table
// (tools/resgen/FramePainter.cpp) says which frames each one paints. Each paints the frame's
// whole canvas and returns true, or returns false and leaves the canvas alone when the frame is
// none of its own (the table then goes on).

#include "tools/resgen/Canvas.h"
#include "tools/resgen/FrameList.h"
#include "tools/resgen/GlyphFace.h"

#include <string>

namespace resgen {

// Widgets.cpp: buttons in their states, arrow buttons, the settings switch, the box over a bought
// card, the arena's push arrow, flip cards and the shop's pillars.
bool paintSwitch(Canvas& canvas, const FrameSpec& frame);
bool paintCardBox(Canvas& canvas, const FrameSpec& frame);
bool paintWidget(Canvas& canvas, const FrameSpec& frame);
bool paintPushArrow(Canvas& canvas, const FrameSpec& frame);
bool paintFlipCard(Canvas& canvas, const FrameSpec& frame);
bool paintPoolOrnament(Canvas& canvas, const FrameSpec& frame);
// The stage curtains at the window's sides.
bool paintCurtain(Canvas& canvas, const FrameSpec& frame);

// Cards.cpp: the fourteen cards, the card back, the arcade card slot and a card's padlock.
bool paintCard(Canvas& canvas, const FrameSpec& frame);
bool paintCardBack(Canvas& canvas, const FrameSpec& frame);
bool paintCardSlot(Canvas& canvas, const FrameSpec& frame);
bool paintCardLock(Canvas& canvas, const FrameSpec& frame);
// The arena card's glow, the active card's light, the spinning card, the empty card place and the
// small card icon.
bool paintCardMark(Canvas& canvas, const FrameSpec& frame);

// Players.cpp: the players, their heads, their floor buttons, barrels and rockets, and the
// director.
bool paintPlayer(Canvas& canvas, const FrameSpec& frame);
bool paintHeadIcon(Canvas& canvas, const FrameSpec& frame);
bool paintPlayerThing(Canvas& canvas, const FrameSpec& frame);
bool paintDirector(Canvas& canvas, const FrameSpec& frame);

// PowerUps.cpp: the worn card's overlay over the player and the icarus wings behind it.
bool paintPowerUp(Canvas& canvas, const FrameSpec& frame);

// Gore.cpp: a dead player's limbs by the death they show, the blood burst, splashes, smears and
// puddles.
bool paintGore(Canvas& canvas, const FrameSpec& frame);

// Traps.cpp: the trap carriers, each kind shaped by what it fires.
bool paintCarrier(Canvas& canvas, const FrameSpec& frame);
// The loop blockers' tubes, ram, stopper, valve, holder and pipe, the manipulator's glass and the
// heat-seeking rocket.
bool paintTrapPart(Canvas& canvas, const FrameSpec& frame);
// The soot a rocket leaves on a platform.
bool paintScorchMark(Canvas& canvas, const FrameSpec& frame);

// Projectiles.cpp: the shots, each kind its own shape (nails, bullets, goo, bolts, beams, bees,
// icicles, flames, blades, darts, ...).
bool paintProjectile(Canvas& canvas, const FrameSpec& frame);

// Effects.cpp: effects by kind (dust, bursts, splashes, ice, poofs, fireworks, goo, sparks, the
// barrel's shine).
bool paintEffect(Canvas& canvas, const FrameSpec& frame);

// Pickups.cpp: balloons, barrels, coins, the time icon, the wallet (and its jump on a purchase) and
// the floor button's icon.
bool paintBalloon(Canvas& canvas, const FrameSpec& frame);
bool paintBarrel(Canvas& canvas, const FrameSpec& frame);
bool paintCoin(Canvas& canvas, const FrameSpec& frame);
bool paintClock(Canvas& canvas, const FrameSpec& frame);
bool paintWallet(Canvas& canvas, const FrameSpec& frame);
bool paintButtonIcon(Canvas& canvas, const FrameSpec& frame);
// Challenge pickups and icons: bombs, the cauldrons and their parachute, the bird trap's pigeon
// card and the challenge kinds' icons.
bool paintBomb(Canvas& canvas, const FrameSpec& frame);
bool paintParachute(Canvas& canvas, const FrameSpec& frame);
bool paintCauldron(Canvas& canvas, const FrameSpec& frame);
bool paintPigeonCard(Canvas& canvas, const FrameSpec& frame);
bool paintKindIcon(Canvas& canvas, const FrameSpec& frame);

// Round.cpp: the round's clock (dial, fill and shadow) and the cage.
bool paintTimerClock(Canvas& canvas, const FrameSpec& frame);
bool paintCage(Canvas& canvas, const FrameSpec& frame);

// Machine.cpp: the card machine's parts (board, button, head, hands, chains, cursor and signs),
// laid out so the board's holes show the button and the head behind it.
bool paintMachinePart(Canvas& canvas, const FrameSpec& frame);
bool paintMachineSign(Canvas& canvas, const FrameSpec& frame);

// Decorations.cpp: the arenas' background life. The audience's puppets (idle and cheering, four of
// them told apart); the rides and animals (rollercoaster, pillar climber, elephant, airplane,
// birds, the ferris wheel's parts, gears and the hot-air balloon).
bool paintPuppet(Canvas& canvas, const FrameSpec& frame);
bool paintRide(Canvas& canvas, const FrameSpec& frame);

// Lights.cpp: arena three's sun glow, arena two's light shafts, the spotlight's strip, the spawn
// beam, the water filler's rays and a floor button's light and shine.
bool paintLight(Canvas& canvas, const FrameSpec& frame);

// Scenery.cpp: cloud platforms and bands, the full-window scenery layers and the logo.
bool paintCloudPlatform(Canvas& canvas, const FrameSpec& frame);
bool paintCloudBand(Canvas& canvas, const FrameSpec& frame);

// Hub.cpp: the hub's map buttons (arena one's open-air ring, arena two's big top, arena three's
// domed hall, the shop's market stall and the entrance's gate), each building's highlight overlay,
// the clouds along the map's edges, the new offer's ribbon, the trees, the arena's lock and the
// animations (train, sea monster, seagulls, bubbles, flags, fish, tent, pinwheel, rollercoaster,
// shop sign and the winking gate).
bool paintHubBuilding(Canvas& canvas, const FrameSpec& frame);
bool paintHubClouds(Canvas& canvas, const FrameSpec& frame);
bool paintRibbon(Canvas& canvas, const FrameSpec& frame);
bool paintTree(Canvas& canvas, const FrameSpec& frame);
bool paintHubLock(Canvas& canvas, const FrameSpec& frame);
bool paintHubProp(Canvas& canvas, const FrameSpec& frame);

// A scenery-family frame in the base colour: full-window layers are mostly see-through (rails,
// posts, bands, washes) so the layers under them stay visible; backdrops fill the window.
void paintScenery(Canvas& canvas, const FrameSpec& frame, Rgba base);
// The logo: a plate with the text in the face.
void paintLogo(Canvas& canvas, const FrameSpec& frame, const GlyphFace& face, const std::string& text);

} // namespace resgen
