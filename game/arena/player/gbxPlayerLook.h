#pragma once

#include <cstdint>
#include <string>

// kDzPlayerAnimState: the animation state a player shows.
enum kDzPlayerAnimState : int32_t {
    kDzPlayerAnimNone = 0,
    kDzPlayerAnimIdle = 1,
    kDzPlayerAnimJump = 2,
    kDzPlayerAnimDoubleJump = 3,
    kDzPlayerAnimFall = 4,
    kDzPlayerAnimLand = 5,
    kDzPlayerAnimPunch = 6,
    kDzPlayerAnimWalk = 7,
    kDzPlayerAnimGooWalk = 8,
    kDzPlayerAnimSwim = 9,
    kDzPlayerAnimStunned = 10,
};

// What a player and its card overlay show in one animation state: either a
// registered animation or a sprite frame, by name. A plain value made by
// forState.
struct gbxPlayerLook {
    enum class Overlay { Hidden, Shown, Unchanged };

    // Animation name, or frame name when isFrame.
    std::string name;
    bool isFrame = false;
    bool forever = false;
    // Action tag of the player's animation (1 for the landing, else -1).
    int tag = -1;
    Overlay overlay = Overlay::Hidden;
    // The overlay's animation or frame, the same kind as the player's.
    std::string overlayName;

    // The look of the state for the character ("willy" or "najib") wearing
    // the card (kDzCardType, 15 none); punchLetter is 'a', 'b' or 'c'. The
    // overlay always carries willy's costume. State 0 (none) shows nothing:
    // an empty name.
    static gbxPlayerLook forState(
        int32_t state, const std::string& characterName, int32_t card, char punchLetter);
    // The same, written into `look`, whose strings keep their storage: a
    // player that reuses one look changes state without allocating.
    static void fill(
        gbxPlayerLook& look, int32_t state, const std::string& characterName, int32_t card, char punchLetter);
    // The costume word of a card ("jetpack" for rocket_boots), or "" for a card
    // without an overlay.
    static const char* overlayWord(int32_t card);
};
