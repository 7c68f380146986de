#include "game/arena/player/gbxPlayer.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

gbxPlayer* gbxPlayer::create(gbxWorld* world, int32_t index, const engine::Vec2& position)
{
    auto* player = new gbxPlayer();
    if (!player->init(world, index, position)) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

bool gbxPlayer::init(gbxWorld* physicsWorld, int32_t index, const engine::Vec2& position)
{
    if (!initWithFrameName("TVL_willy_idle_01.png", physicsWorld)) {
        return false;
    }
    playerIndex = index;
    kind = kDzEntityKindPlayer;
    if (physicsWorld) {
        gbxMovableObject* newBody = physicsWorld->acquireBody();
        newBody->reset(26.0f, 35.0f, 1.0f);
        newBody->delegate = this;
        setBody(newBody);
    }
    setPosition(position);
    return true;
}

void gbxPlayer::kill(int32_t cause, dzSpriteEntity* /*killer*/)
{
    lastDeathCause = cause;
    setRemoved(true);
}

void gbxPlayer::stun(float /*duration*/)
{
    if (stunned || stunImmune) {
        return;
    }
    stunned = true;
    leftHeld = false;
    rightHeld = false;
}

bool gbxPlayer::isHiddenStill() const
{
    return activeCard == kCardInvisible && body && std::fabs(body->velocity.x) < 1.0f
        && std::fabs(body->velocity.y) < 1.0f;
}
