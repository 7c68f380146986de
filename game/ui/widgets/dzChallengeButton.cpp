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

const dzGameSetup* findChallenge(int arena, int challengeNum)
{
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
        unlocked = false;
    } else if (const char* iconFrame = iconFrameOf(challenge->gameSubMode)) {
        // The icon keeps its texture's filtering and is not centred with the rest.
        icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
        if (icon) {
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
        setDisabled(true);
        setPressSound(dzInterfaceSound::kButtonLocked);
    }
    return true;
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
    wobble();
}
