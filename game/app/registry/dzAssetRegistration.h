#pragma once

// Start-up registration of the game's assets, run once by the loading scene on
// the main thread with a current GL context, in this order. Each routine first
// destroys the engine cache it fills, so it starts from a clean one.

// The game's four shader programs, in the program cache under their keys. A
// program that does not compile or link is logged and left out.
void registerShaderPrograms();

// The two sheets that stay loaded for the whole run, in the sprite-frame cache.
void loadSpriteSheets();

// Destroys the animation cache, then registers the player animations and the
// arena, trap, pickup, effect and menu animations with dzAnimationRegistry.
// Only definitions are recorded: the sheets must be loaded before an
// animation is first requested.
void registerGameAnimations();

// The characters' walk, idle, swim and other animations, with every power-up look.
void registerPlayerAnimations();
