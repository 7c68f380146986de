#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

enum class Carrier {
    None, Gattler, Goo, Lightning, Nails, Dropper, Rocket, HeatSeeker, Tripod, Worm, Shredder, Sweeper,
    WaterCannon, WaterFiller, Beehive, Manipulator, Flame, Smoke, Birds, Boulder
};

Carrier carrierOf(const std::string& name)
{
    static const std::pair<const char*, Carrier> kKinds[] = {
        { "gattler_body", Carrier::Gattler }, { "goo_body", Carrier::Goo }, { "lightning_body", Carrier::Lightning },
        { "nailgun_body", Carrier::Nails }, { "obstacleDropper_body", Carrier::Dropper },
        { "rocket_body_heatseeking", Carrier::HeatSeeker }, { "rocket_body", Carrier::Rocket },
        { "rocket_holster", Carrier::Rocket }, { "tripod_rocket", Carrier::Tripod }, { "sandwurm_body", Carrier::Worm },
        { "shredder_body", Carrier::Shredder }, { "sweeper_body", Carrier::Sweeper },
        { "water_cannon_body", Carrier::WaterCannon }, { "waterfiller_body", Carrier::WaterFiller },
        { "beehive_carrier", Carrier::Beehive }, { "barrelmanipulator_carrier", Carrier::Manipulator },
        { "loopblocker_carrier", Carrier::Flame }, { "stickysmoke_carrier", Carrier::Smoke },
        { "birdcage_animation", Carrier::Birds }, { "boulder_", Carrier::Boulder },
    };
    for (const auto& kind : kKinds) {
        if (contains(name, kind.first)) {
            return kind.second;
        }
    }
    return Carrier::None;
}

// Draws on a 32 x 32 grid scaled to the canvas, shifted down by whole pixels.
class Pen {
public:
    Pen(Canvas& canvas, int shiftY)
        : _canvas(canvas)
        , _sx(canvas.width() / 32.0f)
        , _sy(canvas.height() / 32.0f)
        , _dy(shiftY)
    {
    }
    void rect(float x, float y, float w, float h, Rgba c)
    {
        _canvas.fillRect(X(x), Y(y), std::max(1, X(x + w) - X(x)), std::max(1, Y(y + h) - Y(y)), c);
    }
    void oval(float x, float y, float w, float h, Rgba c, Rgba rim)
    {
        _canvas.fillEllipse(X(x), Y(y), std::max(1, X(x + w) - X(x)), std::max(1, Y(y + h) - Y(y)), c, rim);
    }
    void tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c)
    {
        _canvas.fillTriangle(x0 * _sx, y0 * _sy + _dy, x1 * _sx, y1 * _sy + _dy, x2 * _sx, y2 * _sy + _dy, c);
    }

private:
    int X(float x) const { return static_cast<int>(std::lround(x * _sx)); }
    int Y(float y) const { return static_cast<int>(std::lround(y * _sy)) + _dy; }
    Canvas& _canvas;
    float _sx;
    float _sy;
    int _dy;
};

} // namespace

// Trap carriers: each kind has a colour and a shape of its own that shows what it fires. Shapes are
// laid out on a 32 x 32 grid and scaled to the frame.
bool paintCarrier(Canvas& canvas, const FrameSpec& frame)
{
    const Carrier kind = carrierOf(frame.name);
    if (kind == Carrier::None) {
        return false;
    }
    // Along a sequence the body recoils and its charge glow grows.
    const float at = sequenceAt(frame);
    const int recoil = frame.sequenceLength > 1 ? (frame.sequenceIndex % 2 == 0 ? 0 : -1) : 0;
    Pen pen(canvas, recoil);
    const Rgba white { 245, 245, 240, 255 };
    const Rgba black { 30, 30, 35, 255 };
    auto housing = [&](Rgba colour) {
        pen.rect(2, 2, 28, 14, shade(colour, -0.5f));
        pen.rect(3, 3, 26, 12, colour);
    };
    switch (kind) {
    case Carrier::Gattler: {
        const Rgba steel { 120, 125, 135, 255 };
        pen.oval(6, 1, 20, 18, steel, shade(steel, -0.5f));
        for (const float x : { 10.0f, 15.0f, 20.0f }) {
            pen.rect(x, 16, 3, 12, black);
        }
        pen.oval(13, 27, 5 + 4 * at, 5 + 4 * at, { 250, 210, 60, 255 }, { 250, 210, 60, 255 });
        break;
    }
    case Carrier::Goo: {
        const Rgba goo { 80, 175, 50, 255 };
        pen.oval(3, 1, 26, 22, goo, shade(goo, -0.5f));
        pen.oval(10, 12, 12, 8 + 3 * at, black, black);
        pen.oval(13, 22, 6, 6 + 3 * at, goo, goo);
        pen.oval(14, 28, 4, 4, goo, goo);
        break;
    }
    case Carrier::Lightning: {
        housing({ 40, 40, 90, 255 });
        const Rgba bolt = shade(Rgba { 250, 230, 60, 255 }, frame.sequenceLength > 1 ? -0.4f + 0.4f * at : 0.0f);
        pen.tri(18, 3, 9, 18, 17, 18, bolt);
        pen.tri(15, 15, 23, 15, 12, 31, bolt);
        break;
    }
    case Carrier::Nails: {
        housing({ 90, 110, 145, 255 });
        for (float x = 4; x < 28; x += 6) {
            pen.tri(x, 16, x + 4, 16, x + 2, 28 + 3 * at, { 220, 220, 230, 255 });
        }
        break;
    }
    case Carrier::Dropper: {
        const Rgba wood { 150, 100, 50, 255 };
        pen.tri(1, 2, 31, 2, 16, 22, wood);
        pen.rect(12, 14, 8, 6, shade(wood, -0.5f));
        pen.rect(10, 22 + 2 * at, 12, 9, { 120, 120, 125, 255 });
        break;
    }
    case Carrier::Rocket:
    case Carrier::HeatSeeker: {
        const Rgba tube = kind == Carrier::Rocket ? Rgba { 95, 120, 60, 255 } : Rgba { 60, 60, 70, 255 };
        pen.rect(9, 0, 14, 20, tube);
        pen.rect(9, 0, 2, 20, shade(tube, -0.5f));
        pen.tri(9, 20, 23, 20, 16, 31, { 210, 40, 35, 255 });
        pen.tri(3, 4, 9, 4, 9, 14, shade(tube, -0.4f));
        pen.tri(23, 4, 29, 4, 23, 14, shade(tube, -0.4f));
        if (kind == Carrier::HeatSeeker) {
            // A seeker's eye: a crosshair on its nose.
            pen.oval(0, 14 + 2 * at, 32, 18, { 0, 0, 0, 0 }, { 250, 120, 40, 255 });
            pen.rect(15, 12, 2, 20, { 250, 120, 40, 255 });
            pen.rect(2, 22, 28, 2, { 250, 120, 40, 255 });
        }
        break;
    }
    case Carrier::Tripod: {
        const Rgba legs { 70, 70, 60, 255 };
        pen.tri(15, 14, 17, 14, 2, 31, legs);
        pen.tri(15, 14, 17, 14, 30, 31, legs);
        pen.rect(15, 14, 2, 18, legs);
        pen.tri(6, 16 - 4 * at, 12, 22 - 4 * at, 28, 2, { 210, 40, 35, 255 });
        pen.oval(11, 10, 10, 8, { 150, 150, 90, 255 }, legs);
        break;
    }
    case Carrier::Worm: {
        const Rgba sand { 205, 175, 110, 255 };
        pen.oval(2, 18, 12, 12, sand, shade(sand, -0.5f));
        pen.oval(9, 10, 13, 13, sand, shade(sand, -0.5f));
        pen.oval(14, 1, 17, 17, sand, shade(sand, -0.5f));
        pen.tri(18, 10, 30, 10 - 3 * at, 30, 16 + 3 * at, black);
        pen.tri(21, 10, 24, 10, 22.5f, 13, white);
        pen.oval(20, 4, 3, 3, black, black);
        break;
    }
    case Carrier::Shredder: {
        const Rgba blade { 170, 170, 180, 255 };
        const float spin = at * 0.8f;
        for (int k = 0; k < 8; ++k) {
            const float a = 6.2831853f * k / 8 + spin;
            pen.tri(16 + 15 * std::cos(a), 16 + 15 * std::sin(a), 16 + 9 * std::cos(a + 0.45f),
                16 + 9 * std::sin(a + 0.45f), 16 + 9 * std::cos(a - 0.45f), 16 + 9 * std::sin(a - 0.45f), black);
        }
        pen.oval(6, 6, 20, 20, blade, shade(blade, -0.5f));
        pen.oval(13, 13, 6, 6, black, black);
        break;
    }
    case Carrier::Sweeper: {
        housing({ 110, 55, 150, 255 });
        pen.oval(10, 6, 12, 8, { 120, 240, 250, 255 }, white);
        pen.rect(0, 18, 32, 3 + 4 * at, { 120, 240, 250, 255 });
        break;
    }
    case Carrier::WaterCannon: {
        const Rgba body { 35, 100, 200, 255 };
        pen.oval(1, 4, 18, 18, body, shade(body, -0.5f));
        pen.rect(14, 9, 16, 8, shade(body, -0.3f));
        pen.oval(22, 20 - 3 * at, 8, 10, { 150, 210, 255, 255 }, { 150, 210, 255, 255 });
        pen.tri(22.5f, 23 - 3 * at, 29.5f, 23 - 3 * at, 26, 16 - 3 * at, { 150, 210, 255, 255 });
        break;
    }
    case Carrier::WaterFiller: {
        const Rgba tank { 30, 150, 160, 255 };
        pen.rect(3, 0, 26, 16, tank);
        pen.rect(3, 0, 26, 2, shade(tank, -0.5f));
        pen.rect(6, 5, 20, 3, shade(tank, 0.5f));
        for (float x = 8; x < 26; x += 5) {
            pen.rect(x, 17 + 2 * at, 2, 12, { 150, 210, 255, 255 });
        }
        break;
    }
    case Carrier::Beehive: {
        const Rgba wax { 215, 160, 40, 255 };
        pen.oval(9, 1, 14, 8, wax, shade(wax, -0.5f));
        pen.oval(5, 7, 22, 9, wax, shade(wax, -0.5f));
        pen.oval(3, 14, 26, 10, wax, shade(wax, -0.5f));
        pen.oval(13, 17, 6, 5, black, black);
        pen.oval(24 + 3 * at, 23, 5, 4, black, { 250, 220, 60, 255 });
        pen.oval(3 - 2 * at, 25, 5, 4, black, { 250, 220, 60, 255 });
        break;
    }
    case Carrier::Manipulator: {
        housing({ 125, 130, 150, 255 });
        const Rgba magnet { 215, 35, 45, 255 };
        pen.rect(7, 14, 6, 16, magnet);
        pen.rect(19, 14, 6, 16, magnet);
        pen.rect(7, 14, 18, 5, magnet);
        pen.rect(7, 27, 6, 4, white);
        pen.rect(19, 27, 6, 4, white);
        break;
    }
    case Carrier::Flame: {
        const Rgba pipe { 100, 85, 75, 255 };
        pen.rect(10, 0, 12, 16, pipe);
        pen.rect(8, 14, 16, 4, shade(pipe, -0.4f));
        pen.tri(6, 18, 26, 18, 16, 31, { 245, 120, 20, 255 });
        pen.tri(11, 18, 21, 18, 16, 26 + 4 * at, { 250, 225, 60, 255 });
        break;
    }
    case Carrier::Smoke: {
        const Rgba smoke { 175, 175, 180, 255 };
        pen.oval(1, 6, 14, 12, smoke, shade(smoke, -0.3f));
        pen.oval(9, 1, 16, 14, smoke, shade(smoke, -0.3f));
        pen.oval(17, 8, 14, 12, smoke, shade(smoke, -0.3f));
        pen.oval(11, 19 + 3 * at, 10, 12, { 50, 90, 45, 255 }, black);
        pen.rect(14, 17 + 3 * at, 4, 3, black);
        break;
    }
    case Carrier::Birds: {
        const Rgba bars { 200, 160, 50, 255 };
        pen.oval(4, 0, 24, 12, bars, bars);
        pen.oval(6, 2, 20, 10, { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
        for (float x = 4; x < 29; x += 4) {
            pen.rect(x, 6, 1.5f, 22, bars);
        }
        pen.rect(3, 28, 26, 3, bars);
        pen.oval(11, 14 - 3 * at, 10, 8, white, black);
        pen.tri(20, 16 - 3 * at, 25, 18 - 3 * at, 20, 20 - 3 * at, { 240, 150, 40, 255 });
        break;
    }
    case Carrier::Boulder: {
        // Fires boulders of its colour: a cup holding one.
        const Rgba* named = namedColour(frame.name);
        const Rgba stone = named ? *named : Rgba { 140, 130, 120, 255 };
        pen.rect(1, 24, 30, 7, { 110, 75, 40, 255 });
        pen.oval(3, 3 - 3 * at, 26, 24, stone, shade(stone, -0.5f));
        pen.oval(8, 8 - 3 * at, 6, 5, shade(stone, 0.5f), shade(stone, 0.5f));
        break;
    }
    case Carrier::None:
        break;
    }
    return true;
}

} // namespace resgen
