/*
 * Builds the names of what a player and its card overlay show for an animation state. stateLook
 * gives each state a suffix, whether it is a sprite frame or an animation, and whether it loops.
 * fill then prefixes frames with "TVL_", adds the character name and suffix, and builds the
 * overlay the same way from willy's power-up costume for the card. forState wraps fill for a fresh
 * value. For example, walk for willy wearing the magnet gives "willy_walk" with the overlay
 * "willy_walk"'s counterpart "willy_powerup_magnet_tier_1_walk".
 */
#include "game/arena/player/gbxPlayerLook.h"

namespace {

// A null suffix means the state shows nothing; isFrame picks a frame over an animation, and
// forever makes the animation loop.
struct StateLook {
    const char* suffix;
    bool isFrame;
    bool forever;
};

StateLook stateLook(int32_t state)
{
    switch (state) {
    case kDzPlayerAnimIdle:
        return { "_idle", false, true };
    case kDzPlayerAnimJump:
    case kDzPlayerAnimFall:
        // Jump and fall share one frame.
        return { "_fall.png", true, false };
    case kDzPlayerAnimDoubleJump:
        return { "_doublejump.png", true, false };
    case kDzPlayerAnimLand:
        return { "_land", false, false };
    case kDzPlayerAnimPunch:
        // The suffix is left unfinished here; fill appends the punch letter and ".png".
        return { "_punch_", true, false };
    case kDzPlayerAnimWalk:
        return { "_walk", false, true };
    case kDzPlayerAnimGooWalk:
        return { "_goowalk", false, true };
    case kDzPlayerAnimSwim:
        return { "_swim", false, true };
    case kDzPlayerAnimStunned:
        return { "_stunned", false, true };
    // None and any unknown state end up here, and fill returns with empty names.
    default:
        return { nullptr, false, false };
    }
}

} // namespace

const char* gbxPlayerLook::overlayWord(int32_t card)
{
    switch (card) {
    // Card 4, mini (10), none (15) and any other value fall to the default and get no overlay.
    case 0:
        return "shield";
    case 1:
        return "magnet";
    case 2:
        return "greed";
    case 3:
        return "athlete";
    case 5:
        return "jetpack";
    case 6:
        return "cyclops";
    case 7:
        return "deathless";
    case 8:
        return "icarus";
    case 9:
        return "invisible";
    default:
        return "";
    }
}

gbxPlayerLook gbxPlayerLook::forState(
    int32_t state, const std::string& characterName, int32_t card, char punchLetter)
{
    gbxPlayerLook look;
    fill(look, state, characterName, card, punchLetter);
    return look;
}

void gbxPlayerLook::fill(
    gbxPlayerLook& look, int32_t state, const std::string& characterName, int32_t card, char punchLetter)
{
    // Every field is reset first, so a reused look carries nothing over from its previous state.
    look.name.clear();
    look.overlayName.clear();
    look.isFrame = false;
    look.forever = false;
    look.tag = -1;
    look.overlay = Overlay::Hidden;
    const StateLook base = stateLook(state);
    if (!base.suffix) {
        return;
    }
    // For najib punching with letter 'b' while wearing card 5, this gives "TVL_najib_punch_b.png"
    // and the overlay "TVL_willy_powerup_jetpack_tier_1_punch_b.png".
    const auto appendSuffix = [&](std::string& name) {
        name += base.suffix;
        if (state == kDzPlayerAnimPunch) {
            name += punchLetter;
            name += ".png";
        }
    };
    const char* framePrefix = base.isFrame ? "TVL_" : "";
    look.name += framePrefix;
    look.name += characterName;
    appendSuffix(look.name);
    look.isFrame = base.isFrame;
    look.forever = base.forever;
    // Only the landing animation carries tag 1.
    look.tag = state == kDzPlayerAnimLand ? 1 : -1;

    const char* word = overlayWord(card);
    // A stunned player leaves the overlay as it is, whatever the card; a card without a costume
    // word keeps the overlay Hidden.
    if (state == kDzPlayerAnimStunned) {
        look.overlay = Overlay::Unchanged;
    } else if (*word) {
        look.overlay = Overlay::Shown;
        look.overlayName += framePrefix;
        look.overlayName += "willy_powerup_";
        look.overlayName += word;
        look.overlayName += "_tier_1";
        appendSuffix(look.overlayName);
    }
}
