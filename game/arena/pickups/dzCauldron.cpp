/*
 * Builds the potion cauldron: a 64 x 64 body, the blue starting frame and a count label. setColour
 * swaps the frame and the loop animation for a colour. addIngredient plays the colour's score
 * animation and then returns to the loop, raising the shown count until it reaches capacity.
 * Without the font the cauldron still works but shows no count.
 */
#include "game/arena/pickups/dzCauldron.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/Label.h"
#include "game/arena/dzArenaServices.h"

#include <string>

dzCauldron* dzCauldron::create(gbxWorld* world)
{
    auto* cauldron = new dzCauldron();
    if (!cauldron->initWithWorld(world)) {
        delete cauldron;
        return nullptr;
    }
    cauldron->autorelease();
    return cauldron;
}

bool dzCauldron::initWithWorld(gbxWorld* world)
{
    if (!initWithFrameName("TVL_challenge_cauldron_blue_01.png", world)) {
        return false;
    }
    capacity = kDefaultCapacity;
    count = 0;
    type = kDzPickupCauldron;
    takeBody(64.0f, 64.0f, 1.0f);
    countLabel = engine::Label::createWithBMFont(
        "fonts/TVL_dorv.fnt", "", engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    // A missing font is not an init failure; countLabel stays null and updateLabel skips it.
    if (!countLabel) {
        engine::logMessage(
            "dzCauldron: font 'fonts/TVL_dorv.fnt' does not load; the cauldron shows no count");
        return true;
    }
    countLabel->getFontAtlas()->setAliasTexParameters();
    countLabel->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, -1.0f), 1);
    countLabel->setPosition(16.0f, 12.0f);
    addChild(countLabel);
    return true;
}

void dzCauldron::setColour(int32_t newColour)
{
    // The same colour returns early, so a playing animation is not restarted.
    if (newColour == colour) {
        return;
    }
    colour = newColour;
    applyColour();
}

void dzCauldron::applyColour()
{
    // This also cuts a score animation short.
    stopAllActions();
    const char* name = dzPotionColour::name(colour);
    // A colour with no name keeps the current frame, with every action stopped.
    if (!name) {
        return;
    }
    if (engine::SpriteFrame* frame = findFrame(std::string("TVL_challenge_cauldron_") + name + "_01.png")) {
        setSpriteFrame(frame);
    }
    dzArenaServices::get().playAnimation(
        this, std::string("TVL_cauldron_") + name + "_loop", true, kLoopTag, false, 0.0f);
}

void dzCauldron::updateLabel()
{
    if (countLabel) {
        // Example: 3 ingredients with capacity 5 show "3/5".
        countLabel->setString(std::to_string(count) + "/" + std::to_string(capacity));
    }
}

void dzCauldron::addIngredient()
{
    // A full cauldron ignores further ingredients, so count never passes capacity.
    if (count >= capacity) {
        return;
    }
    const char* name = dzPotionColour::name(colour);
    stopAllActions();
    // A nameless colour plays the blue score animation; when it ends, applyColour restores the
    // loop.
    playThen(std::string("TVL_cauldron_") + (name ? name : "blue") + "_score", [this] { applyColour(); });
    // The count rises at once, without waiting for the animation.
    ++count;
    updateLabel();
}
