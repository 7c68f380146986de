/*
 * Runs versus bombs. setupFromFile gives every player the versus configuration's bomb, fuse,
 * respawn, collision and stun values and three lives. start begins the trap rounds. update ends
 * the round once at most one player can still come back, and adds that player's win to the counts
 * shared with dzGmVersusButtonsManager.
 */
#include "game/modes/dzGmVersusBombsManager.h"

#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/data/dzVersusConfig.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmVersusButtonsManager.h"

bool dzGmVersusBombsManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    init(world, entities, roundPlayers);
    // The win counts are static and shared with the buttons mode, so each new match empties them
    // first.
    dzGmVersusButtonsManager::playerWins.clear();
    dzVersusConfig config;
    loadDataFile(configPath, &parseVersusConfigData, config);
    if (players) {
        for (gbxPlayer* player : *players) {
            player->dropsBombs = true;
            player->respawnProtection = config.respawnProtectionDuration;
            player->bombInterval = config.bombDropInterval;
            player->bombExplodeTimer = config.bombExplodeTimer;
            player->playerCollision = config.playerCollision;
            player->playerStun = config.playerStun;
            player->maxLives = kLives;
            player->livesLeft = kLives;
        }
    }
    return true;
}

void dzGmVersusBombsManager::start()
{
    ended = false;
    running = true;
    startTrapRounds();
}

bool dzGmVersusBombsManager::isOut(const gbxPlayer* player)
{
    // A maxLives of -1 counts as a respawn still to come whatever livesLeft is; a blocked respawn
    // never does.
    const bool respawns = !player->respawnBlocked && (player->livesLeft > 0.0f || player->maxLives == -1.0f);
    return player->removed && !respawns;
}

void dzGmVersusBombsManager::update(float /*dt*/)
{
    if (ended || !players) {
        return;
    }
    const gbxPlayer* survivor = nullptr;
    int standing = 0;
    for (const gbxPlayer* player : *players) {
        if (!isOut(player)) {
            survivor = player;
            ++standing;
        }
    }
    if (standing > 1) {
        return;
    }
    // If every player is out at once, survivor stays null and no win is recorded.
    if (survivor) {
        ++dzGmVersusButtonsManager::getPlayerWins(survivor->playerIndex);
    }
    finish(true);
}
