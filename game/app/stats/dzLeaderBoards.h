#pragma once

#include "engine/foundation/Ref.h"
#include "game/app/stats/dzLeaderboard.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The arcade leaderboards of the current arena: four views of the storefront
// boards ("arcade_global", "arcade_global_around_user", "arcade_friends",
// "arcade_national"; the last only when the storefront knows a two-letter
// country). Main thread only.
//
// State: Idle without boards; Busy while boards open or an upload round runs;
// Ready after; Failed once a board failed to open or an upload failed, until
// the boards are removed.
class dzLeaderBoards : public engine::Ref {
public:
    enum State : int32_t { Idle = 0, Ready = 1, Busy = 2, Failed = 3 };
    static constexpr const char* kUploadKey = "dzLeaderboardScoreUpload";

    static dzLeaderBoards* getInstance();
    // For tests: releases the set; the next getInstance makes a new one.
    static void destroyInstance();

    ~dzLeaderBoards() override;

    // Replaces the boards by those of the current game setup's arena; none
    // outside arcade.
    void createArenaBoards();
    dzLeaderboard* getBoard(const std::string& key) const;
    // Uploads the score to every board after `delay` seconds (at once when
    // 0), re-downloads each board, then `done` gets true when every upload and
    // download succeeded. While the boards are still opening the upload waits
    // for them; a second upload while one runs gets false at once.
    void uploadScore(int32_t score, std::function<void(bool)> done, float delay);
    // Forgets the upload in progress and every board's pending completions
    // (pending opens still complete).
    void cancelRequests();
    void removeAllBoards();

    State getState() const { return _state; }
    int32_t getScore() const { return _score; }

    // The storefront board names of an arena (0..2, others as 0).
    static std::string arcadeBoardName(int arena);
    static std::string nationalBoardName(const std::string& country, int arena);

private:
    dzLeaderboard* createBoard(const std::string& boardName, const std::string& key);
    void onBoardOpened(dzLeaderboard* board, bool ok);
    void startUpload(float delay);
    void doUpload();
    void onBoardUploaded(dzLeaderboard* board, bool ok, int32_t round);
    void onEntriesDownloaded(bool ok, int32_t round);
    bool anyBoardOpening() const;
    // Busy, Ready: only when not Failed (Failed stays until the boards go).
    void enter(State state);

    State _state = Idle;
    int32_t _uploadsDone = 0;
    int32_t _uploadsExpected = 0;
    int32_t _score = 0;
    // An upload round is asked for and not finished; it waits for opening
    // boards or its delay, or is in flight.
    bool _uploading = false;
    bool _waitingForOpen = false;
    bool _scheduled = false;
    float _waitingDelay = 0.0f;
    // A country text that is no code is logged once, not at every round.
    bool _badCountryLogged = false;
    // Steps of a cancelled round are told apart by their round number.
    int32_t _round = 0;
    std::function<void(bool)> _onUploadDone;
    std::map<std::string, dzLeaderboard*> _boards;
};
