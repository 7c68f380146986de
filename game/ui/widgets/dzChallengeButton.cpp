/*
 * Builds the numbered tiles of the level select. init looks up the challenge setup, adds a faint
 * mode icon on a dark socket with a highlight ring, then a number label and sounds that depend on
 * whether the tile is unlocked. Each state override calls the small button's version and then
 * showRing, so the ring shows only while the tile is selected, enabled and not pressed. A disabled
 * tile still plays its press sound and wobbles when activated.
 */
#include "game/ui/widgets/dzChallengeButton.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/ui/dzInterfaceSounds.h"

#include <string>

namespace {

constexpr const char* kFont = "fonts/TVL_gobly.fnt";
constexpr unsigned kLabelWidth = 28;
const engine::Vec2 kLabelPosition(13.5f, -9.0f);
const engine::Vec2 kIconPosition(20.0f, 20.0f);
constexpr uint8_t kIconOpacity = 90;
// The dark socket under a kind icon keeps the faint icon 3:1 on every tile
// state: a square of black at this opacity, 18 x 18 about the icon's centre.
constexpr const char* kPixelImage = "misc/TVL_whitePixel.png";
constexpr float kSocketSize = 18.0f;
constexpr uint8_t kSocketOpacity = 220;
// While the tile is selected a light ring runs over the socket to the tile's
// right rim and down its left side to the bottom rim (the selected frame's rim
// is kRimWidth thick), closing round the socket and the number below it.
const engine::Color3B kRingColour { 240, 200, 40 };
constexpr float kRimWidth = 3.0f;
constexpr float kRingSide = 1.0f;
constexpr float kRingTop = 2.0f;

// A block of the plain pixel image, its lower left corner at the point; null
// when the image cannot be loaded.
engine::Sprite* pixelBlock(const engine::Vec2& corner, float width, float height, const engine::Color3B& colour)
{
    engine::Sprite* block = engine::Sprite::create(kPixelImage);
    if (!block) {
        return nullptr;
    }
    dzUseNearestFiltering(block);
    block->setAnchorPoint(engine::Vec2::ZERO);
    block->setPosition(corner);
    block->setScale(width, height);
    block->setColor(colour);
    return block;
}

const dzGameSetup* findChallenge(int arena, int challengeNum)
{
    // Arena 2, challenge 3 looks up challenge_23; the same arena * 10 + number becomes the tile's
    // label.
    const auto found = challengeSetupTable.find("challenge_" + std::to_string(arena * 10 + challengeNum));
    return found == challengeSetupTable.end() ? nullptr : &found->second;
}

} // namespace

dzChallengeButton* dzChallengeButton::create(int arena, int challengeNum, bool unlocked)
{
    auto* button = new dzChallengeButton();
    if (!button->init(arena, challengeNum, unlocked)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

const char* dzChallengeButton::iconFrameOf(int32_t subMode)
{
    switch (subMode) {
    case kDzGameSubModeBalloons:
        return "TVL_levelselect_icon_balloon.png";
    case kDzGameSubModeSpotlight:
        return "TVL_levelselect_icon_spotlight.png";
    case kDzGameSubModeFollowUp:
        return "TVL_levelselect_icon_button.png";
    case kDzGameSubModeCauldrons:
        return "TVL_levelselect_icon_cauldron.png";
    case kDzGameSubModeBarrels:
        return "TVL_levelselect_icon_barrel.png";
    // Any other sub-mode gives null, and init then adds no icon, socket or ring.
    default:
        return nullptr;
    }
}

bool dzChallengeButton::init(int arena, int number, bool unlocked)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    challengeNum = static_cast<int16_t>(number);
    frames.setBases(kBaseName, kBaseName);
    sprite = frames.createSprite(frames.name(dzWidgetState::Normal));
    if (!sprite) {
        return false;
    }
    addChild(sprite);

    const dzGameSetup* challenge = findChallenge(arena, number);
    if (!challenge) {
        engine::logMessage("challenge button: arena %d has no challenge %d; shown locked", arena, number);
        // A tile without a setup is forced locked whatever the caller passed, so it is disabled
        // and gets the locked sound.
        unlocked = false;
    } else if (const char* iconFrame = iconFrameOf(challenge->gameSubMode)) {
        // The icon keeps its texture's filtering and is not centred with the rest.
        icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
        if (icon) {
            // The socket and ring are added before the icon, so they are drawn under it.
            addSocket();
            icon->setOpacity(kIconOpacity);
            icon->setPosition(kIconPosition);
            addChild(icon);
        }
    }

    label = dzCreateLabel(kFont, std::to_string(arena * 10 + number), engine::TextHAlignment::RIGHT);
    if (!label) {
        return false;
    }
    label->setMaxLineWidth(kLabelWidth);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    dzUseNearestFiltering(label);
    label->setPosition(kLabelPosition);
    label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    dzSetButtonLabelLook(label, false);
    addChild(label);

    dzCentreOnSprite(this, sprite, { label });
    setSelectSound(dzInterfaceSound::kButtonSelect);
    if (unlocked) {
        setPressSound(dzInterfaceSound::kButtonPress);
    } else {
        // This runs the class's own setDisabled, which calls showRing; the ring already exists
        // here if the icon was added.
        setDisabled(true);
        setPressSound(dzInterfaceSound::kButtonLocked);
    }
    return true;
}

void dzChallengeButton::addSocket()
{
    const float half = kSocketSize / 2.0f;
    // With the icon at (20, 20) and a size of 18, the corner is (11, 11), and the socket covers 11
    // to 29 on both axes.
    const engine::Vec2 corner = kIconPosition - engine::Vec2(half, half);
    socket = pixelBlock(corner, kSocketSize, kSocketSize, engine::Color3B::BLACK);
    if (!socket) {
        engine::logMessage("challenge button: no '%s' for the icon's socket", kPixelImage);
        return;
    }
    socket->setOpacity(kSocketOpacity);
    addChild(socket);

    ring = engine::Node::create();
    ring->setCascadeOpacityEnabled(true);
    // The ring starts 1 point outside the socket's left side, at x 11 - 1 = 10, and its top bar
    // sits on the socket's top edge at y 11 + 18 = 29.
    const float left = corner.x - kRingSide;
    const float top = corner.y + kSocketSize;
    const float rimInside = sprite->getContentSize().width - kRimWidth;
    // For a tile 40 points wide, the top bar runs from x 10 to 40 - 3 = 37 and is 2 points high.
    // The side bar runs from y 3 up to 29 and is 1 point wide. A block that fails to load is
    // skipped.
    for (engine::Sprite* part : { pixelBlock({ left, top }, rimInside - left, kRingTop, kRingColour),
             pixelBlock({ left, kRimWidth }, kRingSide, top - kRimWidth, kRingColour) }) {
        if (part) {
            ring->addChild(part);
        }
    }
    addChild(ring);
    // Sets the ring's first visibility from the current flags; a new tile is not selected, so the
    // ring starts hidden.
    showRing();
}

void dzChallengeButton::showRing()
{
    if (ring) {
        // Pressing hides the ring, and releasing shows it again only if the tile is still selected
        // and enabled.
        ring->setVisible(selected && !disabled && !pressed);
    }
}

void dzChallengeButton::select()
{
    dzSmallButton::select();
    showRing();
}

void dzChallengeButton::unselect()
{
    dzSmallButton::unselect();
    showRing();
}

void dzChallengeButton::setPressed(bool isPressed)
{
    dzSmallButton::setPressed(isPressed);
    showRing();
}

void dzChallengeButton::setDisabled(bool isDisabled)
{
    dzSmallButton::setDisabled(isDisabled);
    showRing();
}

void dzChallengeButton::activate()
{
    if (!disabled) {
        dzMenuItem::activate();
        return;
    }
    if (pressSound) {
        dzAudioManager::getInstance()->playEvent(pressSound);
    }
    // A locked tile skips onActivate; for a locked tile, the press sound played above is the
    // locked sound set in init.
    wobble();
}
