#pragma once

#include "game/ui/widgets/dzSmallButton.h"

#include <cstdint>

// One challenge of the campaign list: the frames "TVL_menu_btn_campaign" +
// state suffix, the challenge's number counted across the arenas (arena x 10
// + number) and a small icon of its kind (none for bombs). Looks and states
// follow dzSmallButton: a locked button shows the disabled look but stays
// selectable, and its activation plays "event:/Interface/buttonLocked" and
// wobbles instead of calling back.
//
// A kind icon stands on a dark socket; while the enabled tile is selected (not
// pressed) a light ring over the socket and down its left side meets the
// tile's rim, closing round the socket and the number. A tile without an icon
// has neither.
//
// The kind comes from the challenge table (challengeSetupTable, loaded by the
// owner); a challenge missing from it is logged and shown locked, without an
// icon. Main thread only.
class dzChallengeButton : public dzSmallButton {
public:
    static constexpr const char* kBaseName = "TVL_menu_btn_campaign";

    // Autoreleased; null when init fails.
    static dzChallengeButton* create(int arena, int challengeNum, bool unlocked);

    using dzSmallButton::init;
    virtual bool init(int arena, int challengeNum, bool unlocked);

    // Unlocked: the item's activation (press sound, callback). Locked: the
    // locked sound and the wobble.
    void activate() override;
    // As dzSmallButton's, and the socket's ring follows the selected look.
    void select() override;
    void unselect() override;
    void setPressed(bool isPressed) override;
    void setDisabled(bool isDisabled) override;

    // The icon frame of a challenge kind (kDzGameSubMode), or null for none.
    static const char* iconFrameOf(int32_t subMode);

    int16_t challengeNum = 0;
    // The kind icon; null for bombs and missing challenges.
    engine::Sprite* icon = nullptr;
    // Under the icon, and the ring round it; null without an icon.
    engine::Sprite* socket = nullptr;
    engine::Node* ring = nullptr;

protected:
    dzChallengeButton() = default;

private:
    void addSocket();
    void showRing();
};
