/*
 * Tests gbxPlayerLook, a value built from an animation state, a character name, the active card
 * and a punch letter. forState gives the body animation or frame name with its loop flag and tag,
 * and whether the card overlay is shown, hidden or left unchanged, with its name. fill rewrites an
 * existing look in place and must match forState whatever the look held before.
 */
#include "game/arena/player/gbxPlayerLook.h"

#include <gtest/gtest.h>

namespace {

using Overlay = gbxPlayerLook::Overlay;

TEST(PlayerLook, NamesByStateForBothCharacters)
{
    struct Case {
        int32_t state;
        const char* willy;
        const char* najib;
        bool isFrame;
        bool forever;
        int tag;
    };
    // Jump, double jump, fall and punch are single frames ending in .png, jump and fall sharing
    // the fall frame; only land carries tag 1, and idle, walk, goo walk, swim and stunned loop.
    const Case cases[] = {
        { kDzPlayerAnimIdle, "willy_idle", "najib_idle", false, true, -1 },
        { kDzPlayerAnimJump, "TVL_willy_fall.png", "TVL_najib_fall.png", true, false, -1 },
        { kDzPlayerAnimDoubleJump, "TVL_willy_doublejump.png", "TVL_najib_doublejump.png", true, false, -1 },
        { kDzPlayerAnimFall, "TVL_willy_fall.png", "TVL_najib_fall.png", true, false, -1 },
        { kDzPlayerAnimLand, "willy_land", "najib_land", false, false, 1 },
        { kDzPlayerAnimPunch, "TVL_willy_punch_b.png", "TVL_najib_punch_b.png", true, false, -1 },
        { kDzPlayerAnimWalk, "willy_walk", "najib_walk", false, true, -1 },
        { kDzPlayerAnimGooWalk, "willy_goowalk", "najib_goowalk", false, true, -1 },
        { kDzPlayerAnimSwim, "willy_swim", "najib_swim", false, true, -1 },
        { kDzPlayerAnimStunned, "willy_stunned", "najib_stunned", false, true, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.willy);
        // Card 15 has no costume, and the letter 'b' ends the punch frame name.
        const gbxPlayerLook willy = gbxPlayerLook::forState(c.state, "willy", 15, 'b');
        const gbxPlayerLook najib = gbxPlayerLook::forState(c.state, "najib", 15, 'b');
        EXPECT_EQ(willy.name, c.willy);
        EXPECT_EQ(najib.name, c.najib);
        EXPECT_EQ(willy.isFrame, c.isFrame);
        EXPECT_EQ(willy.forever, c.forever);
        EXPECT_EQ(willy.tag, c.tag);
        EXPECT_EQ(najib.tag, c.tag);
    }
    // State none names nothing.
    EXPECT_TRUE(gbxPlayerLook::forState(kDzPlayerAnimNone, "willy", 15, 'a').name.empty());
}

TEST(PlayerLook, TheOverlayWearsWillysCostumeWithTheCardsWord)
{
    struct Card {
        int32_t type;
        const char* word;
    };
    // Each card number maps to the word used in the overlay names; 4 and 10 to 15 appear below
    // with none.
    const Card cards[] = { { 0, "shield" }, { 1, "magnet" }, { 2, "greed" }, { 3, "athlete" },
        { 5, "jetpack" }, { 6, "cyclops" }, { 7, "deathless" }, { 8, "icarus" }, { 9, "invisible" } };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.word);
        const std::string word = card.word;
        for (const char* character : { "willy", "najib" }) {
            // Both characters wear willy's costume in the overlay, so najib gets the same names.
            const gbxPlayerLook walk = gbxPlayerLook::forState(kDzPlayerAnimWalk, character, card.type, 'a');
            EXPECT_EQ(walk.overlay, Overlay::Shown);
            EXPECT_EQ(walk.overlayName, "willy_powerup_" + word + "_tier_1_walk");
            const gbxPlayerLook punch
                = gbxPlayerLook::forState(kDzPlayerAnimPunch, character, card.type, 'c');
            EXPECT_EQ(punch.overlayName, "TVL_willy_powerup_" + word + "_tier_1_punch_c.png");
            // Stunned leaves the overlay as it was rather than showing or hiding it.
            EXPECT_EQ(gbxPlayerLook::forState(kDzPlayerAnimStunned, character, card.type, 'a').overlay,
                Overlay::Unchanged);
        }
    }
    // Card numbers with no costume hide the overlay even when idle and leave its name empty.
    for (int32_t bare : { 4, 10, 11, 12, 13, 14, 15 }) {
        SCOPED_TRACE(bare);
        const gbxPlayerLook idle = gbxPlayerLook::forState(kDzPlayerAnimIdle, "najib", bare, 'a');
        EXPECT_EQ(idle.overlay, Overlay::Hidden);
        EXPECT_TRUE(idle.overlayName.empty());
    }
}

// A player refills one look on every change of state: each fill must give
// exactly the look made afresh, whatever the look held before.
TEST(PlayerLook, ARefilledLookKeepsNothingOfTheLastState)
{
    struct Step {
        int32_t state;
        int32_t card;
        char letter;
    };
    // The steps alternate an overlaid punch frame, a bare idle, a tagged landing, a stunned
    // unchanged overlay, none and a walk, so any field left from the last fill would differ from
    // the fresh look.
    const Step steps[] = { { kDzPlayerAnimPunch, 5, 'c' }, { kDzPlayerAnimIdle, 15, 'a' },
        { kDzPlayerAnimLand, 0, 'a' }, { kDzPlayerAnimStunned, 0, 'a' }, { kDzPlayerAnimNone, 3, 'a' },
        { kDzPlayerAnimWalk, 3, 'a' } };
    gbxPlayerLook look;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        gbxPlayerLook::fill(look, step.state, "najib", step.card, step.letter);
        const gbxPlayerLook fresh = gbxPlayerLook::forState(step.state, "najib", step.card, step.letter);
        EXPECT_EQ(look.name, fresh.name);
        EXPECT_EQ(look.isFrame, fresh.isFrame);
        EXPECT_EQ(look.forever, fresh.forever);
        EXPECT_EQ(look.tag, fresh.tag);
        EXPECT_EQ(look.overlay, fresh.overlay);
        EXPECT_EQ(look.overlayName, fresh.overlayName);
    }
}

} // namespace
