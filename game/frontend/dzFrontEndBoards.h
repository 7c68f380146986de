#pragma once

// Installs the front end's boards of a round (result boards, pause menu, card
// selector, conversations, the last act) in the round's board table.
struct dzFrontEndBoards {
    static void install();
};
