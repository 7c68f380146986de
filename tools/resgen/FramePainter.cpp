#include "tools/resgen/FramePainter.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Painters.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace resgen {

namespace {

constexpr const char* kGameName = "Tovsholt";

// Where a frame's look comes from: the first row whose family (any when empty) and name part
// (any when empty) match the frame and whose painter takes it. A painter may decline a frame
// that is not its own (a card row without a known card, a player row of neither player...), and
// the rows after it are tried. The logo is painted apart (it needs the logo face), and a frame no
// row takes gets its family's plain look (kFamilies, below): resgen accepts that only for the
// frames of its plain list.
struct Look {
    const char* family;
    const char* namePart;
    bool (*painter)(Canvas&, const FrameSpec&);
};

bool paintSceneryLayer(Canvas& canvas, const FrameSpec& frame);
bool paintMovieStandIn(Canvas& canvas, const FrameSpec& frame);

constexpr Look kLooks[] = {
    // painters/Machine.cpp (its button frames are of the widget families)
    { "", "TVL_card_selector_", paintMachinePart },
    // painters/Widgets.cpp
    { "", "menu_btn_switch_", paintSwitch },
    { "", "collection_card_box", paintCardBox },
    { "widget", "menu_btn_", paintWidget },
    { "", "pool_ornament", paintPoolOrnament },
    { "", "TVL_curtain.", paintCurtain },
    { "flipcard", "menu_scorecard_", paintFlipCard },
    { "", "TVL_arrow_", paintPushArrow },
    { "title", "TVL_loading_indicator.", paintLoadingIndicator },
    { "board", "TVL_menu_credits_fade_", paintCreditsFade },
    // painters/Cards.cpp
    { "card", "", paintCard },
    { "card", "", paintCardMark },
    { "", "TVL_cards_placeholder", paintCardMark },
    { "", "menu_card_icon_small", paintCardMark },
    { "", "TVL_cards_back.", paintCardBack },
    { "", "TVL_cards_frame.", paintCardSlot },
    { "", "card_lock_open_", paintCardLock },
    // painters/Players.cpp
    { "director", "TVL_director_", paintDirector },
    { "player", "", paintPlayer },
    { "icon", "_head.", paintHeadIcon },
    { "", "mp_button_", paintPlayerThing },
    { "", "mp_barrel_", paintPlayerThing },
    // painters/Scenery.cpp
    { "", "platform_clouds_popup", paintCloudPlatform },
    { "", "_clouds_", paintCloudBand },
    // painters/Pickups.cpp
    { "", "levelselect_icon_", paintKindIcon },
    { "", "challenge_icon_", paintKindIcon },
    { "", "TVL_bomb_", paintBomb },
    { "", "cauldron_parachute", paintParachute },
    { "", "TVL_challenge_cauldron_", paintCauldron },
    { "", "TVL_card_pigeon_only_", paintPigeonCard },
    { "", "challenge_balloon_", paintBalloon },
    { "", "TVL_barrel.", paintBarrel },
    { "", "golden_barrel.", paintBarrel },
    { "", "icon_barrel", paintBarrel },
    { "", "TVL_coins_", paintCoin },
    { "", "icon_coin", paintCoin },
    { "", "coin_icon", paintCoin },
    { "", "menu_icon_time", paintClock },
    { "", "icon_wallet.png", paintWallet },
    { "", "wallet_buy_anim_", paintWallet },
    { "", "TVL_menu_icon_button.", paintButtonIcon },
    // painters/Round.cpp
    { "hud", "TVL_clock_", paintTimerClock },
    { "", "TVL_cage.", paintCage },
    // painters/Challenges.cpp
    { "pickup", "TVL_challenge_button_", paintFloorButton },
    { "", "TVL_challenge_potion_", paintPotion },
    // painters/Platforms.cpp
    { "platform", "platform_", paintPlatformTile },
    // painters/SpeechBubble.cpp
    { "bubble", "TVL_director_speechbubble_", paintSpeechBubble },
    // painters/PowerUps.cpp
    { "powerup", "", paintPowerUp },
    // painters/Gore.cpp
    { "gore", "", paintGore },
    // painters/Traps.cpp
    { "trap", "", paintCarrier },
    { "trap", "", paintTrapPart },
    { "", "platform_scorchmark", paintScorchMark },
    // painters/Projectiles.cpp
    { "projectile", "", paintProjectile },
    // painters/Hub.cpp
    { "", "menu_lock", paintHubLock },
    { "", "levelselect_tree", paintTree },
    { "hub", "", paintHubBuilding },
    { "hub", "", paintHubProp },
    { "", "TVL_levelselect_cloud_only.", paintHubClouds },
    { "", "TVL_menu_ribbon.", paintRibbon },
    // painters/Decorations.cpp
    { "audience", "TVL_puppet_", paintPuppet },
    { "scenery", "", paintRide },
    // painters/Scenery.cpp
    { "scenery", "TVL_Flag_", paintArenaFlag },
    { "scenery", "", paintSceneryLayer },
    { "sky", "", paintSceneryLayer },
    // painters/Effects.cpp
    { "effect", "", paintEffect },
    // painters/Lights.cpp
    { "light", "", paintLight },
    // painters/Movies.cpp, then the movies' stand-ins (below)
    { "", "TVL_cutscenes_", paintMovieProp },
    { "", "", paintMovieStandIn },
};

// The movies' images drawn as the game's own frames of the same thing: the image whose name
// holds the part is painted as the named frame of that family, at the image's size.
struct StandIn {
    const char* namePart;
    const char* frameName;
    const char* family;
};

constexpr StandIn kMovieStandIns[] = {
    { "_hero.", "TVL_willy_idle_01.png", "player" },
    { "_runner.", "TVL_willy_walk_02.png", "player" },
    { "_barrel.", "TVL_barrel.png", "pickup" },
    { "_carrier.", "TVL_gattler_body.png", "trap" },
    { "_burst.", "TVL_rocket_explosion_04.png", "effect" },
    { "_spark.", "TVL_fireworks_03.png", "effect" },
    { "_coaster.", "TVL_arena3_rollercoaster_01.png", "scenery" },
    { "_balloon.", "TVL_challenge_balloon_white_spawn_08.png", "pickup" },
    { "_cloud.", "TVL_clouds_white.png", "sky" },
    { "splashscreen_star.", "TVL_cutscenes_star.png", "pickup" },
};

enum class Shape { None, Rect, Ellipse, Scenery };

// A frame no row of kLooks takes: a shape in its family's colour (or the one its name names) with
// a light outline; along a numbered sequence the shape itself moves (a round one turns and its
// shine travels, a square one's stripes slide) so animations visibly play.
struct Family {
    const char* name;
    Rgba colour;
    Shape shape;
};

constexpr std::array<Family, 30> kFamilies { {
    { "blank", kClear, Shape::None },
    { "white", kWhitePixel, Shape::None },
    { "player", kPlayerOne, Shape::Rect },
    { "powerup", kPowerup, Shape::Ellipse },
    { "gore", kGore, Shape::Ellipse },
    { "effect", kEffect, Shape::Ellipse },
    { "pickup", kPickup, Shape::Ellipse },
    { "card", kCard, Shape::Rect },
    { "trap", kTrap, Shape::Rect },
    { "projectile", kProjectile, Shape::Ellipse },
    { "platform", kPlatform, Shape::Rect },
    { "hud", kHud, Shape::Rect },
    { "audience", kAudience, Shape::Ellipse },
    { "scenery", kScenery, Shape::Scenery },
    { "sky", kSky, Shape::Scenery },
    { "dusk", kDusk, Shape::Scenery },
    { "valley", kValley, Shape::Scenery },
    { "light", kLight, Shape::Rect },
    { "board", kBoard, Shape::Rect },
    { "widget", kNormal, Shape::Rect },
    { "selected", kSelected, Shape::Rect },
    { "pressed", kPressed, Shape::Rect },
    { "flipcard", kFlipCard, Shape::Rect },
    { "icon", kIcon, Shape::Ellipse },
    { "hub", kHub, Shape::Ellipse },
    { "machine", kMachine, Shape::Rect },
    { "director", kDirector, Shape::Rect },
    { "bubble", kCream, Shape::None },
    { "title", kTitle, Shape::Scenery },
    // A plate with the game's name: the only frame that carries text.
    { "logo", kTitle, Shape::Rect },
} };

const Family* findFamily(const std::string& name)
{
    for (const Family& family : kFamilies) {
        if (name == family.name) {
            return &family;
        }
    }
    return nullptr;
}

// The frame's colour: the one its name names, else its family's.
Rgba baseColour(const FrameSpec& frame, const Family& family)
{
    const Rgba* named = namedColour(frame.name);
    return named != nullptr && frame.family != "blank" ? *named : family.colour;
}

bool paintSceneryLayer(Canvas& canvas, const FrameSpec& frame)
{
    const Family* family = findFamily(frame.family);
    return family != nullptr && paintScenery(canvas, frame, baseColour(frame, *family));
}

bool paintLook(Canvas& canvas, const FrameSpec& frame)
{
    for (const Look& look : kLooks) {
        if (*look.family != '\0' && frame.family != look.family) {
            continue;
        }
        if (*look.namePart != '\0' && !contains(frame.name, look.namePart)) {
            continue;
        }
        if (look.painter(canvas, frame)) {
            return true;
        }
    }
    return false;
}

bool paintMovieStandIn(Canvas& canvas, const FrameSpec& frame)
{
    static const char* const kMovies[] = { "TVL_cutscenes_", "TVL_splashscreen_", "TVL_titlescreen_", "TVL_menu_main_" };
    if (std::none_of(std::begin(kMovies), std::end(kMovies), [&](const char* movie) { return frame.name.rfind(movie, 0) == 0; })) {
        return false;
    }
    for (const StandIn& standIn : kMovieStandIns) {
        if (contains(frame.name, standIn.namePart)) {
            FrameSpec as = frame;
            as.name = standIn.frameName;
            as.family = standIn.family;
            as.sequenceIndex = 0;
            as.sequenceLength = 1;
            return paintLook(canvas, as);
        }
    }
    return false;
}

void paintFamilyLook(Canvas& canvas, const FrameSpec& frame, const Family& family)
{
    Rgba base = baseColour(frame, family);
    if (frame.family == "title" && frame.width >= 300) {
        // The title picture is light enough for its dark prompt.
        base = shade(base, 0.45f);
    }
    const Rgba outline = shade(base, 0.55f);
    const int w = frame.width;
    const int h = frame.height;
    switch (family.shape) {
    case Shape::None:
        canvas.fillRect(0, 0, w, h, base);
        break;
    case Shape::Rect:
        canvas.fillRect(0, 0, w, h, base);
        canvas.strokeRect(0, 0, w, h, outline);
        paintStripes(canvas, frame, shade(base, -0.3f));
        break;
    case Shape::Ellipse:
        paintRound(canvas, frame, base, outline);
        break;
    case Shape::Scenery:
        if (w >= 300 && h >= 200) {
            paintBackdrop(canvas, frame, base);
        } else {
            paintRound(canvas, frame, base, outline);
        }
        break;
    }
}

} // namespace

bool FramePainter::isKnownFamily(const std::string& family)
{
    return findFamily(family) != nullptr;
}

std::string FramePainter::textOf(const FrameSpec& frame)
{
    return frame.family == "logo" ? kGameName : std::string();
}

bool FramePainter::paintsNextToNothing(const Canvas& canvas)
{
    // A frame smaller than the minimum is full when every pixel is painted.
    const int needed = std::min(kMinPaintedPixels, canvas.width() * canvas.height());
    int painted = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y).a >= kMinPaintedAlpha && ++painted >= needed) {
                return false;
            }
        }
    }
    return true;
}

Canvas FramePainter::paint(const FrameSpec& frame) const
{
    Canvas canvas(frame.width, frame.height);
    const Family* family = findFamily(frame.family);
    if (family == nullptr) {
        return canvas;
    }
    if (frame.family == "logo") {
        const std::string text = textOf(frame);
        paintLogo(canvas, frame, _logo, text);
        _textFrames[frame.name] = "logo " + text;
        return canvas;
    }
    if (!paintLook(canvas, frame)) {
        paintFamilyLook(canvas, frame, *family);
        _plainFrames.insert(frame.name);
    }
    if (paintsNextToNothing(canvas)) {
        _blankFrames.insert(frame.name);
    }
    return canvas;
}

} // namespace resgen
