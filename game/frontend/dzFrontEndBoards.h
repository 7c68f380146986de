#pragma once

// Installs what the rooms below ask of the front end: the boards of a round
// (result boards, pause menu, card selector, conversations, the last act) in
// the round's board table, and the first screens of the menu host scenes (the
// main menu, the settings page).
struct dzFrontEndBoards {
    static void install();
};
