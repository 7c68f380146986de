#pragma once

#include "platform/FrameClock.h"

#include <string>

// Switches for scripted runs of the real game, read from the environment once
// at start (all off when unset):
// - "TOVSHOLT_FIXED_STEP" = "1": every frame counts as exactly 1/60 s whatever
//   the wall clock says (frames are still paced on the wall clock), so what
//   follows an input takes the same number of frames on every run.
// - "TOVSHOLT_SEED" = a number: every round is seeded with it.
// - "TOVSHOLT_TRACE" = "1" or a comma-separated list of custom event names:
//   trace lines on standard output, each starting "trace: frame <n> " (n the
//   director's frame count):
//     "scene <type> screens <type>,...[ round_over]" when the running scene
//     (its layer, or the transition) or the screens on it change, or the
//     round on it ends (its state turns game over or a challenge's end:
//     "round_over"); screens are the nodes just below the scene or its layer
//     whose type name starts with "dzMenu";
//     "stretch frames <n> head_max_ms <x> steady_median_ms <x> steady_max_ms <x>
//     steady_frames <n> steady_allocating <n> storefront_frames <n>" just
//     before, for the frames the previous stage was shown: the longest of its
//     first kHeadFrames frames, then over its steady frames (those past the
//     head, at least kHeadFrames after the last control event and not
//     sending or taking a storefront call) the median and longest frame and
//     how many of them allocated (-1 when allocations are not counted), and
//     how many frames past the head and the input were left out for their
//     storefront work; a frame is measured from its start to the end of its
//     work (drawing, buffer swap, input), before the run loop waits;
//     "input on|off" at the first frame and whenever the stage starts or
//     stops taking input: on while no scene transition runs and, when the
//     stage shows menus (up to four nodes below the scene), one of them is
//     enabled and visible; a screen that takes input by other means notes
//     it itself (the acts: "takes_input act" once a control is answered,
//     "skip_prompt shown" once a confirm skips);
//     "steady <kSteadyFrames>" once the stage has shown that many steady frames;
//     "storefront <n>" for a frame in which the storefront posted or
//     delivered n results (a call posts its result and a later frame
//     delivers it);
//     "control <code> pressed|released" for each control event;
//     "event <name>" for each listed custom event;
//     "loop_started <path>" and "loop_stopped <path>" as the audio manager's
//     named loops start and stop (the trace is the manager's recorder).;
//     "<kind> <text>" for what a screen notes (note()): "card_picked <card>
//     cost <coins> wallet <coins>" as the card machine picks a card, and
//     "game_over barrels <n> best <n> coins <n> wallet <n>" with the numbers
//     the arcade game-over board's strips show;
//     "player <index> x <n> y <n> grounded <0|1>" for the first player while
//     the card machine's update runs (notePlayer(); from its arrival until it
//     is out of service, has dealt four cards or the first barrel is
//     grabbed): the centre of the player's body in arena points, rounded, and
//     whether it stands on the ground; every kPlayerFrames frames, and at
//     once when the player lands or leaves the ground.
//   Allocations are counted when the process carries the C function
//   `tovsholt_new_calls` (returning the calls of operator new so far, long
//   long), which a test preloads; the game itself does not count them.
//
// Main thread only; the trace lives until the process ends.
class dzRunTrace {
public:
    static constexpr int kHeadFrames = 30;
    // Steady frames a stage shows before its "steady" line.
    static constexpr int kSteadyFrames = 60;
    // Frames between two "player" lines of one player, unless it lands or leaves the ground.
    static constexpr unsigned kPlayerFrames = 2;
    static constexpr int kTracedPlayers = 4;

    // Applies the switches to the director and the random source; call once
    // before the application is made. Returns the clock the application is to
    // pace its frames with (null: its usual one).
    static platform::FrameClock* installFromEnvironment();

    // Writes "trace: frame <n> <kind> <text>" when the run is traced; nothing otherwise.
    static void note(const char* kind, const std::string& text);
    // Writes the "player" line of the player at its body's centre (arena
    // points) when the run is traced and the line is due; nothing otherwise.
    // Allocates nothing, so it may run every frame. Players from
    // kTracedPlayers on are not traced.
    static void notePlayer(int index, float x, float y, bool grounded);

    // The type name of a trace line for a mangled C++ type name: demangled,
    // without the "engine::" namespace.
    static std::string typeName(const char* mangled);
    // Whether a mangled type name names a screen: its unqualified name starts with "dzMenu".
    static bool namesScreen(const char* mangled);
};
