#include "game/frontend/dzArenaSelectScene.h"

// The map's props and the arena locks. Until they come the map is bare and
// every arena is open.

void dzArenaSelectScene::buildMapDecorations()
{
}

void dzArenaSelectScene::showArenaLock(dzArenaButton* /*button*/, int /*arena*/)
{
}
