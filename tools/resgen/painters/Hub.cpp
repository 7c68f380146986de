#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace resgen {

namespace {

// How far (in pixels) a highlighted building's glow reaches beyond its outline.
constexpr int kGlowReach = 9;

// An open-air ring of red stands with a white rim round a green field, sky-blue pennants over it
// and arches along its front wall.
void paintArenaOne(Canvas& canvas)
{
    Brush b(canvas, 96.0f, 80.0f);
    const Rgba wall = kArenaOne;
    const Rgba stands = shade(kArenaOne, -0.3f);
    const Rgba seats = shade(kArenaOne, -0.12f);
    for (float x : { 12.0f, 32.0f, 64.0f, 84.0f }) {
        b.rect(x - 0.5f, 1.0f, 1.0f, 14.0f, kHubPole);
        b.tri(x + 0.5f, 1.0f, x + 8.0f, 3.5f, x + 0.5f, 6.0f, kArenaOneFlag);
    }
    b.oval(48.0f, 44.0f, 46.0f, 34.0f, wall);
    b.oval(48.0f, 37.0f, 45.0f, 27.0f, kHubTrim);
    b.oval(48.0f, 38.0f, 43.0f, 25.0f, stands);
    for (int row = 0; row < 3; ++row) {
        const float shrink = 4.0f * static_cast<float>(row);
        b.oval(48.0f, 38.0f, 41.0f - shrink, 23.0f - shrink * 0.6f, seats);
        b.oval(48.0f, 38.0f, 39.0f - shrink, 21.5f - shrink * 0.6f, stands);
    }
    b.oval(48.0f, 36.0f, 27.0f, 13.0f, kHubTrim);
    b.oval(48.0f, 36.0f, 26.0f, 12.0f, kArenaOneField);
    b.oval(48.0f, 36.0f, 7.0f, 4.0f, kHubTrim);
    b.oval(48.0f, 36.0f, 6.0f, 3.0f, kArenaOneField);
    // The front wall under the stands: a white band, then arches.
    b.rect(6.0f, 56.0f, 84.0f, 2.0f, kHubTrim);
    for (float x : { 22.0f, 34.0f, 62.0f, 74.0f }) {
        b.rect(x - 2.0f, 65.0f, 4.0f, 7.0f, kHubDoor);
        b.disc(x, 65.0f, 2.0f, kHubDoor);
    }
}

// A big top in the evening's colours: an orange and cream striped roof on a plum wall, a pole and
// flag on top and its entrance open in the middle.
void paintArenaTwo(Canvas& canvas)
{
    Brush b(canvas, 96.0f, 80.0f);
    const Rgba cream = kTentCream;
    b.rect(47.5f, 0.0f, 1.0f, 8.0f, kHubPole);
    b.tri(48.5f, 0.0f, 57.0f, 2.5f, 48.5f, 5.0f, kArenaTwoFlag);
    // The wall, in stripes.
    for (int i = 0; i < 8; ++i) {
        const float x = 8.0f + 10.0f * static_cast<float>(i);
        b.rect(x, 46.0f, 10.0f, 30.0f, i % 2 == 0 ? kArenaTwoWall : shade(kArenaTwoWall, -0.25f));
    }
    b.rect(8.0f, 75.0f, 80.0f, 2.0f, shade(kArenaTwoWall, -0.5f));
    // The roof: stripes fanning out from the peak, then a scalloped hem.
    const float peakX = 48.0f;
    const float peakY = 6.0f;
    for (int i = 0; i < 8; ++i) {
        const float left = 2.0f + 11.5f * static_cast<float>(i);
        b.tri(peakX, peakY, left, 48.0f, left + 11.5f, 48.0f, i % 2 == 0 ? kArenaTwo : cream);
    }
    for (int i = 0; i < 8; ++i) {
        const float x = 7.75f + 11.5f * static_cast<float>(i);
        b.disc(x, 48.0f, 5.75f * 0.9f, i % 2 == 0 ? kArenaTwo : cream);
    }
    // The entrance, its curtains tied back.
    b.tri(48.0f, 54.0f, 38.0f, 76.0f, 58.0f, 76.0f, kHubDoor);
    b.tri(48.0f, 54.0f, 38.0f, 76.0f, 41.0f, 76.0f, kArenaTwo);
    b.tri(48.0f, 54.0f, 55.0f, 76.0f, 58.0f, 76.0f, kArenaTwo);
}

// A domed hall in the valley's purples: a pale ribbed dome with a golden lantern on a columned drum
// with arched windows.
void paintArenaThree(Canvas& canvas)
{
    Brush b(canvas, 96.0f, 80.0f);
    b.rect(46.0f, 3.0f, 4.0f, 8.0f, kArenaThreeLantern);
    b.disc(48.0f, 3.0f, 2.5f, kArenaThreeLantern);
    b.oval(48.0f, 44.0f, 38.0f, 33.0f, kArenaThreeDome);
    b.oval(56.0f, 26.0f, 10.0f, 8.0f, shade(kArenaThreeDome, 0.35f));
    for (float x : { 24.0f, 36.0f, 60.0f, 72.0f }) {
        b.line(48.0f, 12.0f, x, 44.0f, 1.2f, shade(kArenaThreeDome, -0.3f));
    }
    b.line(48.0f, 12.0f, 48.0f, 44.0f, 1.2f, shade(kArenaThreeDome, -0.3f));
    b.rect(6.0f, 41.0f, 84.0f, 4.0f, kArenaThreeCornice);
    b.rect(8.0f, 45.0f, 80.0f, 29.0f, kArenaThree);
    for (float x : { 17.0f, 32.0f, 48.0f, 64.0f, 80.0f }) {
        b.rect(x - 3.0f, 54.0f, 6.0f, 12.0f, kHubDoor);
        b.disc(x, 54.0f, 3.0f, kHubDoor);
    }
    b.rect(5.0f, 73.0f, 86.0f, 4.0f, kArenaThreeCornice);
}

// A market stall: a purple and white striped awning with a scalloped edge on two wooden posts, goods
// on the counter and the stall's painted front panel.
void paintShop(Canvas& canvas)
{
    Brush b(canvas, 72.0f, 56.0f);
    b.rect(6.0f, 14.0f, 4.0f, 40.0f, kShopWood);
    b.rect(62.0f, 14.0f, 4.0f, 40.0f, kShopWood);
    b.rect(10.0f, 20.0f, 52.0f, 18.0f, kHubDoor);
    // Goods: round fruit and jars on the counter.
    const Rgba goods[] = { kShopGoodsA, kShopGoodsB, kShopGoodsC, kShopGoodsA, kShopGoodsB };
    for (int i = 0; i < 5; ++i) {
        const float x = 16.0f + 10.0f * static_cast<float>(i);
        b.disc(x, 32.5f, 3.5f, goods[i]);
    }
    for (int i = 0; i < 6; ++i) {
        const float x = 4.0f + 64.0f / 6.0f * static_cast<float>(i);
        const Rgba stripe = i % 2 == 0 ? kShop : kHubTrim;
        b.tri(36.0f, 2.0f, x, 16.0f, x + 64.0f / 6.0f, 16.0f, stripe);
        b.rect(x, 15.0f, 64.0f / 6.0f, 3.0f, stripe);
        b.disc(x + 32.0f / 6.0f, 18.0f, 32.0f / 6.0f, stripe);
    }
    b.rect(2.0f, 36.0f, 68.0f, 4.0f, kShopWood);
    b.rect(4.0f, 40.0f, 64.0f, 14.0f, kShop);
    b.rect(4.0f, 40.0f, 64.0f, 1.0f, shade(kShop, -0.4f));
    b.rect(4.0f, 53.0f, 64.0f, 1.0f, shade(kShop, -0.4f));
}

// The way out: a sandstone gate between two crenellated towers, its wooden doors swung open on the
// sky and fields outside and a road running off into them.
void paintEntrance(Canvas& canvas)
{
    Brush b(canvas, 80.0f, 48.0f);
    const Rgba stone = kEntrance;
    const Rgba joint = shade(kEntrance, -0.3f);
    for (float x : { 2.0f, 62.0f }) {
        b.rect(x, 8.0f, 16.0f, 40.0f, stone);
        for (int i = 0; i < 3; ++i) {
            b.rect(x + 5.5f * static_cast<float>(i), 3.0f, 5.0f, 5.0f, stone);
        }
        b.rect(x + 6.0f, 16.0f, 4.0f, 7.0f, kHubDoor);
        for (float y : { 28.0f, 36.0f, 44.0f }) {
            b.rect(x, y, 16.0f, 1.0f, joint);
        }
    }
    b.rect(18.0f, 10.0f, 44.0f, 38.0f, stone);
    b.rect(18.0f, 10.0f, 44.0f, 1.0f, joint);
    // Through the opening: the sky and the fields outside, the road running off into them.
    b.oval(40.0f, 30.0f, 17.0f, 14.0f, kEntranceSky);
    b.rect(23.0f, 30.0f, 34.0f, 18.0f, kEntranceSky);
    b.rect(23.0f, 33.0f, 34.0f, 15.0f, kEntranceField);
    b.tri(38.5f, 33.0f, 41.5f, 33.0f, 52.0f, 48.0f, kEntranceRoad);
    b.tri(38.5f, 33.0f, 52.0f, 48.0f, 28.0f, 48.0f, kEntranceRoad);
    // The doors, swung back against the opening's sides.
    b.rect(23.0f, 24.0f, 5.0f, 24.0f, kShopWood);
    b.rect(52.0f, 24.0f, 5.0f, 24.0f, kShopWood);
    b.rect(18.0f, 9.0f, 44.0f, 2.0f, shade(kEntrance, 0.25f));
}

struct HubBuilding {
    const char* button;
    const char* overlay;
    void (*paint)(Canvas&);
    Rgba glow;
    int x;
    int width;
    int height;
};

const std::array<HubBuilding, 5> kBuildings { {
    { "TVL_menu_arena_1.", "TVL_levelselect_1_overlay", paintArenaOne, kArenaOneGlow, 4, 96, 80 },
    { "TVL_menu_arena_2.", "TVL_levelselect_2_overlay", paintArenaTwo, kArenaTwoGlow, 107, 96, 80 },
    { "TVL_menu_arena_3.", "TVL_levelselect_3_overlay", paintArenaThree, kArenaThreeGlow, 200, 96, 80 },
    { "TVL_menu_arena_shop.", "TVL_levelselect_shop_overlay", paintShop, kShopGlow, -103, 72, 56 },
    { "TVL_menu_arena_entrance.", "TVL_levelselect_entrance_overlay", paintEntrance, kEntranceGlow, -200, 80, 48 },
} };

// Steps of a chamfer distance (in tenths of a pixel) from every pixel to the nearest opaque one of
// the building, over the overlay; far pixels keep the maximum.
std::vector<int> distanceToBuilding(const Canvas& building, int left, int top, int width, int height)
{
    constexpr int kFar = 1 << 20;
    std::vector<int> distance(static_cast<std::size_t>(width) * height, kFar);
    const auto at = [&](int x, int y) -> int& { return distance[static_cast<std::size_t>(y) * width + x]; };
    for (int y = 0; y < building.height(); ++y) {
        for (int x = 0; x < building.width(); ++x) {
            const int ox = left + x;
            const int oy = top + y;
            if (building.pixel(x, y).a != 0 && ox >= 0 && oy >= 0 && ox < width && oy < height) {
                at(ox, oy) = 0;
            }
        }
    }
    const auto relax = [&](int x, int y, int dx, int dy, int step) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height) {
            at(x, y) = std::min(at(x, y), at(nx, ny) + step);
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            relax(x, y, -1, 0, 10);
            relax(x, y, 0, -1, 10);
            relax(x, y, -1, -1, 14);
            relax(x, y, 1, -1, 14);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 10);
            relax(x, y, 0, 1, 10);
            relax(x, y, 1, 1, 14);
            relax(x, y, -1, 1, 14);
        }
    }
    return distance;
}

// The highlight of a building, as big as the map (centred on the map's origin, the building at
// (x, 0)): a light wash over the building itself and a bright glow hugging its outline that fades
// out a few pixels away; clear everywhere else, so the other buildings stay as they are.
void paintHighlight(Canvas& canvas, const HubBuilding& building)
{
    Canvas picture(building.width, building.height);
    building.paint(picture);
    const int left = canvas.width() / 2 + building.x - building.width / 2;
    const int top = canvas.height() / 2 - building.height / 2;
    const std::vector<int> distance = distanceToBuilding(picture, left, top, canvas.width(), canvas.height());
    const Rgba rim = shade(building.glow, 0.3f);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const int d = distance[static_cast<std::size_t>(y) * canvas.width() + x];
            if (d == 0) {
                canvas.setPixel(x, y, building.glow);
            } else if (d <= kGlowReach * 10) {
                const float out = static_cast<float>(d) / (kGlowReach * 10.0f);
                const float strength = d <= 25 ? 1.0f : 1.0f - (out - 0.25f) / 0.75f;
                canvas.setPixel(x, y, withAlpha({ rim.r, rim.g, rim.b, 245 }, std::clamp(strength, 0.0f, 1.0f)));
            }
        }
    }
}

const HubBuilding* findBuilding(const std::string& name)
{
    for (const HubBuilding& building : kBuildings) {
        if (contains(name, building.button) || contains(name, building.overlay)) {
            return &building;
        }
    }
    return nullptr;
}

// One cloud: puffs of different sizes (at most `height` tall) on a flat base at `baseY`, white
// over a blue-grey underside.
void paintCloud(Brush& b, float x, float width, float baseY, float height, int seed)
{
    const int puffs = std::max(3, static_cast<int>(width / 12.0f));
    const float step = width / static_cast<float>(puffs);
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour = pass == 0 ? kCloudShade : kCloudWhite;
        const float lift = pass == 0 ? 0.0f : 2.0f;
        for (int i = 0; i < puffs; ++i) {
            const float middle
                = 1.0f - std::abs((static_cast<float>(i) + 0.5f) / static_cast<float>(puffs) - 0.5f) * 2.0f;
            const float r = height * (0.3f + 0.15f * middle + 0.05f * scatter(seed * 7 + i));
            b.disc(x + step * (static_cast<float>(i) + 0.5f), baseY - r - lift, r, colour);
        }
        b.rect(x + step * 0.5f, baseY - 4.0f - lift, width - step, 4.0f, colour);
    }
}

// The hub's animations, drawn on a grid of the frame's own pixels; along a sequence the thing
// itself moves.

// A train rolling in from the left and stopping: an engine with a funnel and two cars.
void paintTrain(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const float at = sequenceAt(frame);
    const float x = -28.0f + at * 42.0f; // the last car's left edge; the engine shows from the start
    for (int car = 0; car < 2; ++car) {
        const float left = x + car * 14.0f;
        b.rect(left, 6.0f, 12.0f, 6.0f, car == 0 ? kTrainCar : shade(kTrainCar, -0.2f));
        b.rect(left + 2.0f, 7.5f, 8.0f, 2.0f, shade(kTrainCar, 0.5f));
        b.disc(left + 3.0f, 13.0f, 1.7f, kRideSteelDark);
        b.disc(left + 9.0f, 13.0f, 1.7f, kRideSteelDark);
    }
    const float engine = x + 28.0f;
    b.rect(engine, 7.0f, 14.0f, 5.0f, kTrainEngine);
    b.rect(engine, 3.0f, 6.0f, 9.0f, shade(kTrainEngine, -0.25f));
    b.rect(engine + 10.0f, 3.0f, 2.5f, 4.5f, kRideSteelDark);
    b.tri(engine + 14.0f, 12.0f, engine + 14.0f, 9.0f, engine + 17.0f, 12.0f, kRideSteelDark);
    for (float wheel : { 3.0f, 8.0f, 12.0f }) {
        b.disc(engine + wheel, 13.0f, 1.9f, kRideSteelDark);
    }
    // Steam from the funnel while it moves.
    if (at < 1.0f) {
        const float puff = frame.sequenceIndex % 3;
        b.disc(engine + 10.0f - puff * 3.0f, 2.0f - puff * 0.3f, 1.5f + puff * 0.4f, kSteam);
    }
}

// The sea monster rising out of the water, then idling: a long neck with a head, humps behind it.
void paintSeaMonster(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const bool idle = contains(frame.name, "_idle_");
    const float rise = idle ? 1.0f : sequenceAt(frame);
    const float sway = idle ? static_cast<float>((frame.sequenceIndex % 3) - 1) * 1.5f : 0.0f;
    const float water = 19.0f;
    const float headY = water - rise * 14.0f;
    const Rgba dark = shade(kSeaMonster, -0.3f);
    b.oval(8.0f, water, 4.0f, 3.0f * rise + 0.5f, dark);
    b.line(22.0f, water + 1.0f, 20.0f + sway, headY + 2.0f, 4.0f, kSeaMonster);
    b.oval(22.0f + sway, headY, 5.0f, 3.0f, kSeaMonster);
    if (rise > 0.3f) {
        const bool blink = idle && frame.sequenceIndex == 3;
        b.rect(23.0f + sway, headY - 1.5f, 1.5f, blink ? 0.6f : 1.5f, kPuppetInk);
        b.tri(19.0f + sway, headY - 2.0f, 21.0f + sway, headY - 5.5f, 22.0f + sway, headY - 2.0f, dark);
    }
    // The water line with a ripple that moves.
    for (float x = 0.0f; x < 32.0f; x += 4.0f) {
        const float lift
            = std::fmod(x / 4.0f + static_cast<float>(frame.sequenceIndex), 2.0f) < 1.0f ? 0.0f : 1.0f;
        b.line(x, water + 2.0f + lift, x + 4.0f, water + 3.0f - lift, 1.2f, kWaterLine);
    }
}

// A seagull flapping: white wings with dark tips that swing up and down.
void paintSeagull(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const int offset = contains(frame.name, "seagull2") ? 1 : (contains(frame.name, "seagull3") ? 2 : 0);
    const float tips[] = { 0.5f, 2.5f, 5.0f, 2.5f };
    const float tip = tips[(frame.sequenceIndex + offset) % 4];
    b.line(5.0f, 3.5f, 1.0f, tip, 1.4f, kGullWhite);
    b.line(5.0f, 3.5f, 9.0f, tip, 1.4f, kGullWhite);
    b.disc(1.0f, tip, 0.8f, kBirdInk);
    b.disc(9.0f, tip, 0.8f, kBirdInk);
    b.oval(5.0f, 4.0f, 2.0f, 1.2f, kGullWhite);
}

// A bubble rising from the pool and bursting at the top.
void paintPoolBubble(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const float at = sequenceAt(frame);
    const float big = contains(frame.name, "bubble1") ? 1.0f : 0.8f;
    if (frame.sequenceIndex + 1 >= frame.sequenceLength) {
        for (int drop = 0; drop < 4; ++drop) {
            const float a = drop * kPi / 2.0f + kPi / 4.0f;
            b.disc(4.0f + 3.0f * std::cos(a), 3.0f + 3.0f * std::sin(a), 0.8f, kBubbleRim);
        }
        return;
    }
    // Growing as it rises, wobbling a pixel either way.
    const float r = (1.2f + at * 2.0f) * big;
    const float y = 7.0f - r - at * 2.0f;
    const float x = odd(frame) ? 4.5f : 3.5f;
    b.ring(x, y, r - 0.9f, r, kBubbleRim);
    b.disc(x - r * 0.4f, y - r * 0.4f, 0.7f, kGullWhite);
}

// The shop's pinwheel turning on its post.
void paintShopPinwheel(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    b.rect(15.0f, 16.0f, 2.0f, 16.0f, kBasket);
    const float turn = static_cast<float>(frame.sequenceIndex) * kPi / 10.0f;
    for (int blade = 0; blade < 4; ++blade) {
        const float a = turn + blade * kPi / 2.0f;
        const float x1 = 16.0f + 11.0f * std::cos(a);
        const float y1 = 14.0f + 11.0f * std::sin(a);
        const float x2 = 16.0f + 8.0f * std::cos(a + 0.7f);
        const float y2 = 14.0f + 8.0f * std::sin(a + 0.7f);
        b.tri(16.0f, 14.0f, x1, y1, x2, y2, blade % 2 == 0 ? kPinwheelA : kPinwheelB);
    }
    b.disc(16.0f, 14.0f, 1.8f, kRideSteelDark);
}

// Arena three's rollercoaster on the hub: a car looping over a small hill.
void paintHubCoaster(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    auto track
        = [](float x) { return 32.0f - 20.0f * std::exp(-((x - 24.0f) / 10.0f) * ((x - 24.0f) / 10.0f)); };
    for (float x = 6.0f; x < 48.0f; x += 12.0f) {
        b.line(x, track(x), x, 40.0f, 1.0f, kRideSteelDark);
    }
    for (float x = 0.0f; x < 48.0f; x += 2.0f) {
        b.line(x, track(x), x + 2.0f, track(x + 2.0f), 1.6f, kRideSteel);
    }
    const float x = 4.0f + sequenceAt(frame) * 40.0f;
    const float y = track(x) - 3.0f;
    b.disc(x, y - 3.5f, 1.4f, kPuppetSkin);
    b.rect(x - 3.5f, y - 2.0f, 7.0f, 4.0f, kRideCarFront);
}

// Arena two's circus tent on the hub: a striped top whose pennant flutters.
void paintCircusTent(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    b.rect(8.0f, 22.0f, 32.0f, 16.0f, kTentWall);
    for (int stripe = 0; stripe < 4; ++stripe) {
        const float x = 8.0f + stripe * 8.0f;
        b.tri(24.0f, 6.0f, x, 23.0f, x + 8.0f, 23.0f, stripe % 2 == 0 ? kTentStripe : kTentWall);
    }
    b.tri(20.0f, 38.0f, 28.0f, 38.0f, 24.0f, 28.0f, kPuppetInk);
    b.line(24.0f, 6.0f, 24.0f, 0.0f, 1.0f, kRideSteelDark);
    // Pennants on the top and on both eaves, fluttering together.
    const float flutter[] = { 0.0f, 3.0f, -2.0f };
    const float tip = flutter[frame.sequenceIndex % 3];
    b.tri(24.5f, 0.5f, 24.5f, 5.5f, 34.0f, 3.0f + tip, kFlagOne);
    for (float x : { 8.0f, 40.0f }) {
        b.line(x, 22.0f, x, 13.0f, 1.0f, kRideSteelDark);
        b.tri(x + 0.5f, 13.0f, x + 0.5f, 17.0f, x + 7.0f, 15.0f + tip, kFlagTwo);
    }
}

// A pennant on a pole waving: its tip swings up and down.
void paintHubFlag(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    b.rect(0.5f, 0.0f, 1.0f, 10.0f, kRideSteelDark);
    const Rgba cloth = contains(frame.name, "level2") ? kFlagTwo : kFlagOne;
    const float tips[] = { 0.5f, 3.0f, 5.5f };
    const float tip = tips[frame.sequenceIndex % 3];
    b.tri(1.5f, 0.5f, 1.5f, 5.5f, 8.0f, tip + 0.5f, cloth);
}

// A fish leaping out of the water in an arc and diving back, rings spreading where it went in.
void paintFish(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const float at = sequenceAt(frame);
    const float ripple = 2.0f + 5.0f * std::fmod(at * 3.0f, 1.0f);
    b.ring(8.0f, 14.0f, ripple - 0.8f, ripple, withAlpha(kWaterLine, 0.8f));
    if (at < 0.1f || at > 0.9f) {
        return;
    }
    const float u = (at - 0.1f) / 0.8f;
    const float x = 2.0f + u * 12.0f;
    const float y = 14.0f - 12.0f * std::sin(u * kPi);
    const float dir = std::cos(u * kPi); // up at the start, down at the end
    b.oval(x, y, 3.0f, 1.8f, kFish);
    b.tri(x - 2.5f, y + dir, x - 5.5f, y - 2.0f + dir * 2.0f, x - 5.5f, y + 2.0f + dir * 2.0f,
        shade(kFish, -0.25f));
    b.disc(x + 1.5f, y - 0.5f, 0.6f, kPuppetInk);
}

// The shop's hanging sign swinging: a plank with a shopping bag on it, hanging from two chains.
void paintShopSign(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const float swings[] = { 0.0f, 2.0f, 0.0f, -2.0f };
    const float s = swings[frame.sequenceIndex % 4];
    b.line(6.0f, 0.0f, 6.0f + s, 4.0f, 1.0f, kRideSteelDark);
    b.line(18.0f, 0.0f, 18.0f + s, 4.0f, 1.0f, kRideSteelDark);
    b.rect(2.0f + s, 4.0f, 20.0f, 11.0f, kSignWood);
    b.rect(9.0f + s, 8.0f, 6.0f, 5.5f, kPinwheelA);
    b.ring(12.0f + s, 8.0f, 1.2f, 2.0f, kPinwheelA);
}

// Arena two's gate with a face that winks: one eye open, half shut, shut, half shut.
void paintGateWink(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    b.oval(12.0f, 12.0f, 11.0f, 11.0f, kGateStone);
    b.rect(1.0f, 12.0f, 22.0f, 12.0f, kGateStone);
    b.oval(12.0f, 18.0f, 5.0f, 6.0f, kPuppetInk);
    b.rect(7.0f, 18.0f, 10.0f, 6.0f, kPuppetInk);
    // The left eye stays open; the right one shuts and opens again.
    const float lid[] = { 3.5f, 1.8f, 0.0f, 1.8f };
    const float open = lid[frame.sequenceIndex % 4];
    b.oval(6.5f, 8.0f, 3.0f, 3.5f, kGullWhite);
    b.disc(7.0f, 8.5f, 1.6f, kPuppetInk);
    if (open > 0.0f) {
        b.oval(17.5f, 8.0f, 3.0f, open, kGullWhite);
        b.disc(18.0f, 8.5f, std::min(1.6f, open - 0.2f), kPuppetInk);
    } else {
        b.line(14.5f, 8.5f, 20.5f, 8.5f, 1.2f, kPuppetInk);
    }
}

} // namespace

bool paintHubBuilding(Canvas& canvas, const FrameSpec& frame)
{
    const HubBuilding* building = findBuilding(frame.name);
    if (building == nullptr) {
        return false;
    }
    if (contains(frame.name, "_overlay")) {
        paintHighlight(canvas, *building);
    } else {
        building->paint(canvas);
    }
    return true;
}

// Separate white clouds drifting along the very top and bottom of the map, cut by its edges and
// clear of everything between; black sky shows between them.
bool paintHubClouds(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    Brush b(canvas, w, h);
    const float widths[] = { 62.0f, 44.0f, 80.0f, 52.0f, 70.0f, 40.0f, 66.0f, 50.0f };
    for (int edge = 0; edge < 2; ++edge) {
        const bool top = edge == 0;
        float x = top ? -14.0f : 10.0f;
        for (int i = 0; x < w; ++i) {
            const float width = widths[(i + edge * 3) % 8];
            paintCloud(b, x, width, top ? 15.0f : h + 2.0f, 18.0f, i + edge * 11);
            x += width + 14.0f + 16.0f * scatter(i * 3 + edge);
        }
    }
    return true;
}

// The "new offer" ribbon: a deep red band with a light edge, its ends folded behind it and cut to
// swallowtails.
bool paintRibbon(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    Brush b(canvas, w, h);
    const Rgba back = shade(kRibbonRed, -0.35f);
    const Rgba fold = shade(kRibbonRed, -0.6f);
    // The ends behind the band, notched.
    b.rect(0.0f, 6.0f, 16.0f, 14.0f, back);
    b.rect(w - 16.0f, 6.0f, 16.0f, 14.0f, back);
    canvas.fillTriangle(0.0f, 6.0f, 6.0f, 13.0f, 0.0f, 20.0f, kClear);
    canvas.fillTriangle(w, 6.0f, w - 6.0f, 13.0f, w, 20.0f, kClear);
    // The folds where the band turns behind.
    b.tri(10.0f, 18.0f, 16.0f, 18.0f, 16.0f, 20.0f, fold);
    b.tri(w - 10.0f, 18.0f, w - 16.0f, 18.0f, w - 16.0f, 20.0f, fold);
    b.rect(10.0f, 1.0f, w - 20.0f, 17.0f, kRibbonRed);
    b.rect(10.0f, 2.0f, w - 20.0f, 1.0f, shade(kRibbonRed, 0.35f));
    b.rect(10.0f, 16.0f, w - 20.0f, 1.0f, shade(kRibbonRed, -0.3f));
    return true;
}

// A fir (three stacked triangles) or a round tree on a trunk, swaying with its sequence.
bool paintTree(Canvas& canvas, const FrameSpec& frame)
{
    const bool fir = !contains(frame.name, "tree2");
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    const Rgba trunk = kTreeTrunk;
    const Rgba leaves = fir ? kFir : kTreeLeaves;
    const float sway = frame.sequenceLength > 1 ? (frame.sequenceIndex % 4 < 2 ? -1.0f : 1.0f) : 0.0f;
    canvas.fillRect(static_cast<int>(w * 0.4f), static_cast<int>(h * 0.75f), std::max(1, frame.width / 5),
        frame.height, trunk);
    if (fir) {
        for (int tier = 0; tier < 3; ++tier) {
            const float top = h * (0.05f + tier * 0.22f);
            const float spread = w * (0.3f + tier * 0.1f);
            canvas.fillTriangle(
                w / 2 + sway, top, w / 2 - spread, top + h * 0.32f, w / 2 + spread, top + h * 0.32f, leaves);
        }
    } else {
        canvas.fillEllipse(
            static_cast<int>(sway), 0, frame.width, frame.height * 4 / 5, leaves, shade(leaves, -0.35f));
    }
    return true;
}

// The hub's lock keeps its red body while its shackle opens over the first two thirds of its
// sequence, then fades away.
bool paintHubLock(Canvas& canvas, const FrameSpec& frame)
{
    const float at = sequenceAt(frame);
    paintPadlock(canvas, std::min(1.0f, at / 0.66f), kLockRed, kLockRed);
    fade(canvas, at <= 0.66f ? 1.0f : 1.0f - (at - 0.66f) / 0.34f);
    return true;
}

// The hub's animations: train, sea monster, seagulls, bubbles, pinwheel, rollercoaster, tent, flags,
// fish, shop sign and the winking gate.
bool paintHubProp(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "levelselect_train_")) {
        paintTrain(canvas, frame);
    } else if (contains(name, "levelselect_seamonster_")) {
        paintSeaMonster(canvas, frame);
    } else if (contains(name, "levelselect_seagull")) {
        paintSeagull(canvas, frame);
    } else if (contains(name, "levelselect_pool_bubble")) {
        paintPoolBubble(canvas, frame);
    } else if (contains(name, "levelselect_shop_anim_")) {
        paintShopPinwheel(canvas, frame);
    } else if (contains(name, "levelselect_arena3_animation_")) {
        paintHubCoaster(canvas, frame);
    } else if (contains(name, "levelselect_arenacircus_")) {
        paintCircusTent(canvas, frame);
    } else if (contains(name, "levelselect_level1_flag_") || contains(name, "levelselect_level2_flag_")) {
        paintHubFlag(canvas, frame);
    } else if (contains(name, "levelselect_arena2_fish")) {
        paintFish(canvas, frame);
    } else if (contains(name, "menu_levelselect_sign_shop_")) {
        paintShopSign(canvas, frame);
    } else if (contains(name, "arena2_gate_wink_")) {
        paintGateWink(canvas, frame);
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
