/*
 * Paints the movie scenes' props: a crowd row, the standing director, light beams, a star and a
 * winners' podium. paintMovieProp picks one by substrings of the frame's name and returns false,
 * leaving the canvas alone, when none match. The crowd and the director reuse the puppet and
 * director painters: each gets a copy of the frame with its own name and family and a one-frame
 * sequence.
 */
#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// A row of the crowd's puppets side by side, each its own one of the four.
void paintCrowdRow(Canvas& canvas, const FrameSpec& frame)
{
    static const char* const kPuppets[] = { "TVL_puppet_a_idle_a_01.png", "TVL_puppet_b_idle_a_01.png",
        "TVL_puppet_c_idle_a_01.png", "TVL_puppet_d_idle_a_01.png" };
    // Each puppet's width is two thirds of the frame's height, capped at 16: height 30 gives 20,
    // capped to 16; height 12 gives 8.
    const int size = std::min(frame.height * 2 / 3, 16);
    FrameSpec puppet = frame;
    puppet.width = size;
    puppet.height = frame.height;
    puppet.family = "audience";
    puppet.sequenceIndex = 0;
    puppet.sequenceLength = 1;
    // Puppets are tiled left to right until the next one would overrun the frame, and k % 4 cycles
    // them a, b, c, d, a. Any leftover columns narrower than a puppet stay unpainted.
    for (int x = 0, k = 0; x + size <= frame.width; x += size, ++k) {
        puppet.name = kPuppets[k % 4];
        Canvas one(size, frame.height);
        paintPuppet(one, puppet);
        canvas.copyFrom(one, x, 0);
    }
}

// The director standing: his body with his head over its shoulders.
void paintStandingDirector(Canvas& canvas, const FrameSpec& frame)
{
    FrameSpec part = frame;
    part.family = "director";
    part.sequenceIndex = 0;
    part.sequenceLength = 1;
    part.name = "TVL_director_neutral_talk_body_01.png";
    paintDirector(canvas, part);
    // The head is painted on its own canvas and then blended over the body, so the body still
    // shows wherever the head's frame is see-through.
    Canvas head(frame.width, frame.height);
    part.name = "TVL_director_neutral_talk_head_01.png";
    paintDirector(head, part);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            canvas.blendPixel(x, y, head.pixel(x, y));
        }
    }
}

// A beam of light from the top, widening downwards, bright along its middle and soft at its sides.
void paintBeam(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    for (int y = 0; y < frame.height; ++y) {
        // The half width grows from 0.15w on the first row towards 0.5w at the bottom: with w 20
        // and height 40, row 20 gets 20 * (0.15 + 0.175) = 6.5.
        const float half = w * (0.15f + 0.35f * y / frame.height);
        for (int x = 0; x < frame.width; ++x) {
            const float off = std::abs(x + 0.5f - w / 2) / half;
            if (off < 1.0f) {
                // Alpha falls as 1 - off², so off 0.5 gives 0.75; pixels outside the beam are not
                // touched.
                canvas.setPixel(x, y, withAlpha(kLight, 1.0f - off * off));
            }
        }
    }
}

} // namespace

bool paintMovieProp(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    if (contains(name, "_crowd.")) {
        paintCrowdRow(canvas, frame);
    } else if (contains(name, "_director.")) {
        paintStandingDirector(canvas, frame);
    } else if (contains(name, "_spotlight.") || contains(name, "_lightray.")) {
        paintBeam(canvas, frame);
    } else if (contains(name, "_star.")) {
        Brush b(canvas, 16, 16);
        b.star(8, 8, 7.5f, 3.2f, 5, -kTurn / 4, shade(kPickup, -0.45f));
        b.star(8, 8, 6.2f, 2.6f, 5, -kTurn / 4, kPickup);
        b.disc(6.5f, 6.5f, 1.0f, shade(kPickup, 0.6f));
    } else if (contains(name, "_podium.")) {
        // A winners' podium: the middle step highest, gold, silver and bronze along its top.
        Brush b(canvas, w, h);
        const float step = w / 3;
        const Rgba tops[] = { kSilver, kGold, kBronze };
        // Steps are a third of the width each; the middle (gold) one is full height, silver on the
        // left 0.65h, bronze on the right 0.45h.
        const float heights[] = { h * 0.65f, h, h * 0.45f };
        for (int k = 0; k < 3; ++k) {
            const float x = step * k;
            const float top = h - heights[k];
            b.rect(x, top, step, heights[k], kBoard);
            b.rect(x, top, step, 3, tops[k]);
            b.rect(x, top, 1, heights[k], shade(kBoard, 0.3f));
        }
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
