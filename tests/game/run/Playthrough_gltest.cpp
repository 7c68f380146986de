// The whole way through, as a new player goes: the real game from boot to the
// leaderboards and back to the hub in one run, driven only by keys, on a fixed
// 1/60 s step and seed, with a save that reaches the card machine and a
// storefront holding 25 leaderboard entries. Each step waits for its scene and
// screens in the game's run trace, then probes pixels for colours the step
// before did not show there. At the card machine the player climbs to its
// button and jumps into it, steered by the positions the machine traces. The
// run writes its screenshots, the step log
// ("playthrough_steps.log": step, frame, scene, screens, probes, result; the
// frame counts from what started the step, so equal runs log equal lines) and
// the performance lines ("playthrough_performance.log") into
// TOVSHOLT_SCREENSHOT_DIR when that is set.

#include "game/app/settings/dzSettingsFile.h"
#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tvtest;

// Whether the game's operator new is counted: the counter is preloaded into
// it where the build has one (not in sanitizer builds).
#ifdef TOVSHOLT_NEW_COUNT_PRELOAD
constexpr bool kCountsAllocations = true;
#else
constexpr bool kCountsAllocations = false;
#endif

// The placeholder art's colours: the loading screen's spinner over the title
// picture; the hub's disabled arrow; arena one's platform tiles; the card machine's board and
// its empty card slots: their dark see-through fill drawn at opacity 110 over the arena's dark
// green ground (62, 92, 55) at the bottom.
constexpr Rgb kSpinner = tvtest::rgb(resgen::kTitle);
constexpr Rgb kDisabled = tvtest::rgb(resgen::kDisabled);
constexpr Rgb kPlatform = tvtest::rgb(resgen::kPlatform);
constexpr Rgb kMachine = tvtest::rgb(resgen::kMachine);
constexpr Rgb overGround(resgen::Rgba fill, int opacity)
{
    const Rgb ground { 62, 92, 55 };
    const int share = fill.a * opacity;
    const int colour[3] = { fill.r, fill.g, fill.b };
    Rgb seen {};
    for (int i = 0; i < 3; ++i) {
        seen[i] = (ground[i] * (255 * 255 - share) + colour[i] * share + 255 * 255 / 2) / (255 * 255);
    }
    return seen;
}
constexpr Rgb kSlot = overGround(resgen::kCardPlace, 110);
constexpr Rgb kBoard = tvtest::rgb(resgen::kBoard);
constexpr Rgb kIcon = tvtest::rgb(resgen::kBarrelWood);
constexpr Rgb kOwnRow { 255, 102, 10 };
constexpr Rgb kFlipCard = tvtest::rgb(resgen::kFlipCard);

// The game-over board's buttons at rest: retry, and the leaderboards button
// above its caption and clear of the leaderboard screen's back button.
constexpr Probe kRetryButton { 264, 545 };
constexpr Probe kLeaderboardsButton { 540, 540 };

// One line of the game's run trace: "trace: frame <n> <kind> <rest>".
struct TraceLine {
    unsigned frame = 0;
    std::string kind;
    std::string rest;
};

std::vector<TraceLine> traceLines(const std::string& log)
{
    std::vector<TraceLine> lines;
    for (const std::string& text : linesWith(log, "trace: frame ")) {
        std::istringstream fields(text.substr(text.find("trace: frame ") + 13));
        TraceLine line;
        fields >> line.frame >> line.kind;
        std::getline(fields >> std::ws, line.rest);
        lines.push_back(line);
    }
    return lines;
}

// The first player as the card machine traces it: "player 0 x <n> y <n>
// grounded <0|1>", the centre of its body in arena points.
struct PlayerAt {
    unsigned frame = 0;
    int x = 0;
    int y = 0;
    bool grounded = false;
};

// The last `count` (or fewer) of the first player's lines in the log, the latest first.
std::vector<PlayerAt> lastPlayerLines(const std::string& log, std::size_t count)
{
    std::vector<PlayerAt> found;
    std::size_t end = log.size();
    while (found.size() < count && end > 0) {
        const std::size_t at = log.rfind(" player 0 x ", end - 1);
        if (at == std::string::npos) {
            break;
        }
        const std::size_t start = log.rfind('\n', at);
        const std::size_t lineStart = start == std::string::npos ? 0 : start + 1;
        PlayerAt player;
        int grounded = 0;
        if (std::sscanf(log.c_str() + lineStart, "trace: frame %u player 0 x %d y %d grounded %d", &player.frame,
                &player.x, &player.y, &grounded)
            == 4) {
            player.grounded = grounded != 0;
            found.push_back(player);
        }
        end = lineStart;
    }
    return found;
}

// A ledge of arena one on the way up to the card machine's button (arena
// points: the platform's top and its ends) and the move from it. Climb: walk
// to [standLeft, standRight], clear of the platform above, jump, jump again
// at the top of the first jump and, once the body has risen past the
// underside of the ledge `toward` whose top is `nextTop`, hold `toward` until
// it lands there. Button: walk under the button and jump into it. Drop: run
// `toward` off the end onto a ledge below.
struct Ledge {
    enum class Move { Climb, Button, Drop };

    const char* name;
    int top;
    int left;
    int right;
    Move move;
    unsigned long toward = 0;
    int standLeft = 0;
    int standRight = 0;
    int nextTop = 0;
};

// The body's half width and how far its centre stands above the top of a platform.
constexpr int kBodyHalfWidth = 13;
constexpr int kStandHeight = 18;
// Arena one: the bottom platforms (the left one the player starts on), the
// low ledges, the middle ones and the ledge under the machine, whose button
// (40 x 20 at (480, 480)) sits in the row of cells above it. The windows keep
// the body clear of the platform above until it is high enough.
constexpr Ledge kLedges[] = {
    { "bottom_left", 96, 96, 416, Ledge::Move::Climb, XK_Right, 372, 400, 224 },
    { "bottom_right", 96, 544, 864, Ledge::Move::Climb, XK_Left, 560, 588, 224 },
    { "low_middle", 224, 416, 544, Ledge::Move::Climb, XK_Right, 502, 528, 320 },
    { "low_left", 224, 64, 224, Ledge::Move::Climb, XK_Right, 182, 208, 320 },
    { "low_right", 224, 736, 896, Ledge::Move::Climb, XK_Left, 752, 778, 320 },
    { "middle_right", 320, 544, 736, Ledge::Move::Climb, XK_Left, 560, 588, 416 },
    { "middle_left", 320, 224, 416, Ledge::Move::Climb, XK_Right, 372, 400, 416 },
    { "under_the_button", 416, 416, 544, Ledge::Move::Button, 0, 464, 496 },
    { "high_left", 416, 64, 224, Ledge::Move::Drop, XK_Right },
    { "high_right", 416, 736, 896, Ledge::Move::Drop, XK_Left },
    { "top_left", 512, 256, 448, Ledge::Move::Drop, XK_Left },
    { "top_right", 512, 512, 704, Ledge::Move::Drop, XK_Right },
};

// The ledge a grounded player stands on, or null.
const Ledge* ledgeUnder(const PlayerAt& player)
{
    for (const Ledge& ledge : kLedges) {
        if (std::abs(player.y - kStandHeight - ledge.top) <= 3 && player.x >= ledge.left - kBodyHalfWidth
            && player.x <= ledge.right + kBodyHalfWidth) {
            return &ledge;
        }
    }
    return nullptr;
}

// A pixel probe: the commonest colour of the square around the point, or,
// with `least` set, at least that many pixels of the colour in it (text).
struct ColourProbe {
    const char* name;
    Probe at;
    Rgb colour;
    int radius = 8;
    int least = 0;
};

// What a step waits for: the scene's type and a screen among those on it
// ("-" for none), and what its frame counts from.
struct Stage {
    enum class From { Start, PreviousLine, LastControl, Event };

    Stage(std::string scene, std::string screen = "-", From from = From::LastControl, std::string event = {})
        : scene(std::move(scene))
        , screen(std::move(screen))
        , from(from)
        , event(std::move(event))
    {
    }

    std::string scene;
    std::string screen;
    From from;
    // The traced event the frame counts from (From::Event).
    std::string event;
};

// A storage of our own for writing the chosen save in the game's secure form.
class SaveWriter : public dzSettingsFile {
public:
    explicit SaveWriter(const TempDir& folder)
        : _folder(folder)
    {
        load("save.sav", nullptr, true);
    }

protected:
    void read(const std::string&, const ReadCompletion& done) override
    {
        const engine::Data none;
        done(&none, false);
    }
    void write(const std::string& name, const engine::Data& data, const WriteCompletion& done) override
    {
        _folder.write(name, std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()));
        done(true);
    }
    bool rename(const std::string&, const std::string&) override { return false; }
    bool exists(const std::string&) override { return false; }

private:
    const TempDir& _folder;
};

// Steady frames each checked screen shows at least (the trace's "steady" line).
constexpr int kSteadyFrames = 60;

// The storefront calls each checked screen makes past its head and input
// while it shows, counted from the run's trace ("storefront <n>" lines; a
// call is two results, posted and delivered): the first game-over board's
// score upload and board downloads make six (twelve results in three
// frames); the others make none once settled. A screen may leave out for
// storefront work at most one frame per call.
struct ScreenCalls {
    const char* step;
    int calls;
};
constexpr ScreenCalls kStorefrontCalls[] = {
    { "main_menu", 0 },
    { "hub", 0 },
    { "card_machine", 0 },
    { "game_over", 6 },
    { "leaderboards", 0 },
    { "game_over_again", 0 },
};

int storefrontCalls(const std::string& step)
{
    for (const ScreenCalls& screen : kStorefrontCalls) {
        if (step == screen.step) {
            return screen.calls;
        }
    }
    return 0;
}

class PlaythroughTest : public GameRunTest {
protected:
    static constexpr unsigned kSeed = 7;
    static constexpr int kBoardEntries = 25;
    static constexpr const char* kLocalUser = "76561190000000001";
    static constexpr int kUserScore = 1960;
    static constexpr int kWallet = 40;

    PlaythroughTest()
        : GameRunTest("playthrough")
    {
        writeSave();
        writeStorefront();
        environment = { { "TOVSHOLT_FIXED_STEP", "1" }, { "TOVSHOLT_SEED", std::to_string(kSeed) },
            { "TOVSHOLT_TRACE", "event_player_died,event_barrel_grabbed,event_player_idle" }, { "LC_ALL", "C" },
            { "USER", "tovsholt" } };
#ifdef TOVSHOLT_NEW_COUNT_PRELOAD
        environment.emplace_back("LD_PRELOAD", TOVSHOLT_NEW_COUNT_PRELOAD);
#endif
    }

    void TearDown() override
    {
        writeArtefact("playthrough_steps.log", stepLog);
        if (game) {
            writeArtefact("playthrough_performance.log", performance());
        }
        GameRunTest::TearDown();
    }

    // Five bought cards, 40 coins, the card selector explained.
    void writeSave() const
    {
        SaveWriter save(data);
        for (const char* card : { "clouds", "greed", "magnet", "mini", "athlete" }) {
            save.setInt(card, 2, false);
        }
        save.setInt("total_currency", kWallet, false);
        save.setBool("director_explained_card_selector", true, false);
        save.save();
    }

    // Arena one's arcade board: 24 other players, every fourth a friend, and the user.
    void writeStorefront() const
    {
        std::string rows;
        for (int i = 0; i < kBoardEntries - 1; ++i) {
            rows += "{\"user\":\"" + std::to_string(76561190000000100ull + i) + "\",\"score\":"
                + std::to_string(2400 - 90 * i) + ",\"friend\":" + (i % 4 == 0 ? "true" : "false") + "},";
        }
        rows += std::string("{\"user\":\"") + kLocalUser + "\",\"score\":" + std::to_string(kUserScore)
            + ",\"friend\":false}";
        data.write("storefront_stats.json",
            "{\"stats\":{},\"floats\":{},\"achievements\":{},\"leaderboards\":{\"ArcadeArenaOne\":[" + rows + "]}}\n");
    }

    void writeArtefact(const char* name, const std::vector<std::string>& lines) const
    {
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            std::ofstream file(std::string(folder) + "/" + name);
            for (const std::string& line : lines) {
                file << line << "\n";
            }
        }
    }

    bool probeShows(const ColourProbe& probe) const
    {
        if (probe.least > 0) {
            return game->countAround(probe.at.x, probe.at.y, probe.colour, probe.radius) >= probe.least;
        }
        return shows(probe.at, probe.colour, probe.radius);
    }

    // The index of the first line at or after `from` that shows the stage, or npos.
    static std::size_t findStage(const std::vector<TraceLine>& lines, std::size_t from, const Stage& stage)
    {
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].kind != "scene") {
                continue;
            }
            std::istringstream fields(lines[i].rest);
            std::string scene;
            std::string word;
            std::string screens;
            fields >> scene >> word >> screens;
            const bool screenShown = stage.screen == "-" ? screens == "-"
                                                          : ("," + screens + ",").find("," + stage.screen + ",")
                    != std::string::npos;
            if (scene == stage.scene && screenShown) {
                return i;
            }
        }
        return std::string::npos;
    }

    // The frame the step counts from: the line before `shown` that started it.
    static long startFrame(const std::vector<TraceLine>& lines, std::size_t shown, const Stage& stage)
    {
        for (std::size_t i = shown; i-- > 0;) {
            const TraceLine& line = lines[i];
            const bool starts = stage.from == Stage::From::PreviousLine ? line.kind == "scene"
                : stage.from == Stage::From::LastControl              ? line.kind == "control"
                : stage.from == Stage::From::Event ? line.kind == "event" && line.rest == stage.event
                                                   : false;
            if (starts) {
                return line.frame;
            }
        }
        return 0;
    }

    // One step: reads the probes' points on the screen before, runs `act`
    // (the step's keys), waits for the stage in the trace and then for every
    // probe, writes the screenshot and a step-log line. False, with the step
    // and the pixel named, when the stage or a probe failed or a probe's
    // colour already showed there before the step.
    bool step(const std::string& name, const Stage& stage, const std::vector<ColourProbe>& probes,
        const std::function<void()>& act = {}, double seconds = 30.0)
    {
        // The first step's screen before is the new window's black.
        std::vector<bool> before;
        for (const ColourProbe& probe : probes) {
            before.push_back(stage.from == Stage::From::Start ? probe.colour == Rgb { 0, 0, 0 } : probeShows(probe));
        }
        if (act) {
            act();
        }
        std::size_t shown = std::string::npos;
        std::vector<TraceLine> lines;
        // A step without a scene stays on the stage of the step before.
        const bool reached = stage.scene.empty()
            || game->waitFor(
                [&] {
                    lines = traceLines(game->log());
                    shown = findStage(lines, _cursor, stage);
                    return shown != std::string::npos;
                },
                seconds);
        std::string scene = "-";
        std::string frame = "-";
        if (reached && !stage.scene.empty()) {
            _cursor = shown + 1;
            reachedLines.emplace_back(name, shown);
            scene = lines[shown].rest;
            frame = std::to_string(static_cast<long>(lines[shown].frame) - startFrame(lines, shown, stage));
        }
        bool passed = reached;
        std::string probeText;
        std::string failure = reached ? "" : " stage '" + stage.scene + "' with '" + stage.screen + "' not reached";
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const ColourProbe& probe = probes[i];
            bool ok = reached && game->waitFor([&] { return probeShows(probe); }, 10.0);
            if (ok && before[i]) {
                ok = false;
                failure += std::string(" probe '") + probe.name + "' showed its colour before the step;";
            } else if (!ok) {
                const Rgb seen = game->pixel(probe.at.x, probe.at.y);
                failure += std::string(" probe '") + probe.name + "' at pixel (" + std::to_string(probe.at.x) + ", "
                    + std::to_string(probe.at.y) + ") expected (" + std::to_string(probe.colour[0]) + ", "
                    + std::to_string(probe.colour[1]) + ", " + std::to_string(probe.colour[2]) + "), saw ("
                    + std::to_string(seen[0]) + ", " + std::to_string(seen[1]) + ", " + std::to_string(seen[2])
                    + ");";
            }
            passed = passed && ok;
            probeText += (i ? "," : "") + std::string(probe.name) + (ok ? ":ok" : ":failed");
        }
        ++_steps;
        char file[96];
        std::snprintf(file, sizeof file, "playthrough_%02d_%s.png", _steps, name.c_str());
        screenshot(file);
        stepLog.push_back("step " + name + " | frame " + frame + " | scene " + scene + " | probes "
            + (probeText.empty() ? "-" : probeText) + " | " + (passed ? "passed" : "FAILED"));
        EXPECT_TRUE(passed) << "step '" << name << "':" << failure;
        return passed;
    }

    // The player helper: runs right off the bottom platform of arena one
    // through the gap in its middle and out of the arena, which ends the
    // round. The machine no longer traces the player, so the press is
    // answered by the player's death: false when it did not die within 30
    // seconds (a few at full speed; a busy machine draws a frame in a good
    // part of a second).
    bool walkOutOfTheArena()
    {
        const bool died = holdWhenReady(
            XK_Right, [this] { return !linesWith(game->log(), "event event_player_died").empty(); },
            "card machine: Right out of the arena", 30.0);
        if (died) {
            game->key(XK_Right, false);
        }
        return died;
    }

    // The first player's latest traced place, or none yet.
    std::optional<PlayerAt> player() const
    {
        const std::vector<PlayerAt> lines = lastPlayerLines(game->log(), 1);
        return lines.empty() ? std::nullopt : std::optional<PlayerAt>(lines.front());
    }
    // The first traced place that meets the condition within `seconds`, or none.
    std::optional<PlayerAt> waitForPlayer(const std::function<bool(const PlayerAt&)>& condition, double seconds)
    {
        std::optional<PlayerAt> met;
        game->waitFor(
            [&] {
                const std::optional<PlayerAt> at = player();
                if (at && condition(*at)) {
                    met = at;
                }
                return met.has_value();
            },
            seconds);
        return met;
    }
    // The place where the player stands still on the ground: its last two
    // lines, two frames apart or more, agree.
    std::optional<PlayerAt> standingPlayer(double seconds)
    {
        std::optional<PlayerAt> standing;
        game->waitFor(
            [&] {
                const std::vector<PlayerAt> lines = lastPlayerLines(game->log(), 2);
                if (lines.size() == 2 && lines[0].grounded && lines[1].grounded && lines[0].x == lines[1].x
                    && lines[0].y == lines[1].y) {
                    standing = lines[0];
                }
                return standing.has_value();
            },
            seconds);
        return standing;
    }
    bool cardPicked() const { return !linesWith(game->log(), "card_picked ").empty(); }

    // The card machine's ascent as it went: each move's ledge and place, each
    // retry (a move made again, or a correction, because the one before did
    // not end where it should) and why the ascent failed, if it did.
    struct Ascent {
        std::string moves;
        int retries = 0;
        std::string failure;
    };

    // Retries of the whole ascent (walks, climbs, drops and the button) before
    // it fails: steered on the traced places, the moves end where they should
    // on a game that answers every key; a busy machine may make a walk stop
    // short or a jump's top come late now and then.
    static constexpr int kMaxRetries = 4;
    // Frames within which a Left, Right or Up press the game took (its
    // control traced) moves the player its way.
    static constexpr unsigned kAnswerFrames = 12;

    // Counts a retry; false, with the failure set, once there are more than kMaxRetries.
    static bool retry(Ascent& ascent, const std::string& why)
    {
        ++ascent.retries;
        ascent.moves += " (retry " + std::to_string(ascent.retries) + ": " + why + ")";
        if (ascent.retries > kMaxRetries) {
            ascent.failure = std::to_string(ascent.retries) + " retries, more than the " + std::to_string(kMaxRetries)
                + " allowed";
            return false;
        }
        return true;
    }

    // The player's control a key raises, as the trace names it.
    static int controlOf(unsigned long key)
    {
        return key == XK_Up ? 1 : key == XK_Left ? 2 : 3;
    }
    // The frames of the trace's "control <code> pressed" lines so far.
    std::vector<unsigned> pressedFrames(int control) const
    {
        std::vector<unsigned> frames;
        const std::string wanted = std::to_string(control) + " pressed";
        for (const TraceLine& line : traceLines(game->log())) {
            if (line.kind == "control" && line.rest == wanted) {
                frames.push_back(line.frame);
            }
        }
        return frames;
    }

    // A key pressed for the player: its control, the number of that
    // control's traced presses before it, and the player's place then.
    struct Press {
        unsigned long key;
        int control;
        std::size_t before;
        PlayerAt from;
    };
    Press press(unsigned long key, const PlayerAt& from)
    {
        const int control = controlOf(key);
        const Press pressed { key, control, pressedFrames(control).size(), from };
        game->key(key, true);
        return pressed;
    }
    // Whether the player has moved the way the press sends it: Left or Right
    // past where it was, Up off the ground and higher.
    static bool movedBy(const Press& press, const PlayerAt& now)
    {
        return press.key == XK_Left ? now.x < press.from.x
            : press.key == XK_Right ? now.x > press.from.x
                                    : !now.grounded && now.y > press.from.y;
    }
    // Waits, the key held, until `done` holds: true with the key still held
    // (the caller lets it go). A press the game took (its control traced)
    // that had not moved the player its way kAnswerFrames frames later was
    // dropped, and a press the game never took was lost: either fails the
    // ascent (false, the key let go).
    bool answered(const Press& press, const std::function<bool()>& done, double seconds, std::string& failure)
    {
        bool moved = false;
        bool dropped = false;
        bool taken = false;
        const bool met = game->waitFor(
            [&] {
                if (done()) {
                    return true;
                }
                const std::vector<unsigned> presses = pressedFrames(press.control);
                taken = presses.size() > press.before;
                const std::optional<PlayerAt> now = player();
                moved = moved || (now && movedBy(press, *now));
                dropped = taken && !moved && now && now->frame >= presses[press.before] + kAnswerFrames;
                return dropped;
            },
            seconds);
        if (met && !dropped) {
            return true;
        }
        game->key(press.key, false);
        const std::string what = "a press of control " + std::to_string(press.control) + " made with the player at "
            + std::to_string(press.from.x) + "," + std::to_string(press.from.y)
            + (press.from.grounded ? " on the ground" : " in the air");
        const std::string frames = std::to_string(kAnswerFrames);
        failure = dropped ? what + " had not moved it " + frames + " frames later: the game dropped it"
            : taken       ? what + " did not end its move within " + std::to_string(seconds) + " s"
                          : what + " never reached the game";
        return false;
    }

    // Walks the player, standing on the ledge, into the ledge's window: held
    // toward its middle when far, let go a little short of it (the player
    // runs on while the key travels, then brakes); when near, held only until
    // it moves. Every move after the first counts as a retry. The place in
    // the window where it stands, or none when it left the ledge, a press
    // failed or there were too many retries.
    std::optional<PlayerAt> walkInto(const Ledge& ledge, Ascent& ascent)
    {
        constexpr int kNudgeReach = 40;
        constexpr int kRunOn = 20;
        for (int move = 0;; ++move) {
            const std::optional<PlayerAt> at = standingPlayer(5.0);
            if (!at || ledgeUnder(*at) != &ledge) {
                return std::nullopt;
            }
            if (at->x >= ledge.standLeft && at->x <= ledge.standRight) {
                return at;
            }
            if (move > 0 && !retry(ascent, std::string("walk on ") + ledge.name + " from " + std::to_string(at->x))) {
                return std::nullopt;
            }
            const bool rightwards = at->x < ledge.standLeft;
            const unsigned long key = rightwards ? XK_Right : XK_Left;
            const int middle = (ledge.standLeft + ledge.standRight) / 2;
            const int letGo = std::abs(middle - at->x) <= kNudgeReach ? at->x + (rightwards ? 1 : -1)
                : rightwards                                          ? middle - kRunOn
                                                                      : middle + kRunOn;
            const bool reached = answered(
                press(key, *at),
                [&] {
                    const std::optional<PlayerAt> now = player();
                    return !now || !now->grounded || (rightwards ? now->x >= letGo : now->x <= letGo);
                },
                10.0, ascent.failure);
            if (!reached) {
                return std::nullopt;
            }
            game->key(key, false);
        }
    }

    // From the ledge's window: a jump, held until the player is off the
    // ground, a second one near the top of the first (which rises 90), and
    // once the body is above the underside of the next ledge `toward` held
    // until the player lands. False when the player did not land on the next
    // ledge (the ascent's failure set when the first jump failed).
    bool climb(const Ledge& ledge, const PlayerAt& from, Ascent& ascent)
    {
        const bool jumped = answered(
            press(XK_Up, from),
            [&] {
                const std::optional<PlayerAt> now = player();
                return now && !now->grounded && now->y > from.y;
            },
            3.0, ascent.failure);
        if (!jumped) {
            return false;
        }
        game->key(XK_Up, false);
        const std::optional<PlayerAt> top
            = waitForPlayer([&](const PlayerAt& now) { return now.grounded || now.y >= from.y + 60; }, 5.0);
        if (!top || top->grounded) {
            return false;
        }
        game->key(XK_Up, true);
        const std::optional<PlayerAt> high = waitForPlayer(
            [&](const PlayerAt& now) { return now.grounded || now.y >= ledge.nextTop - 10; }, 5.0);
        if (!high || high->grounded) {
            game->key(XK_Up, false);
            return false;
        }
        const Press toward = press(ledge.toward, *high);
        game->key(XK_Up, false);
        const bool landed = answered(
            toward,
            [&] {
                const std::optional<PlayerAt> now = player();
                return now && now->grounded;
            },
            5.0, ascent.failure);
        if (!landed) {
            return false;
        }
        game->key(ledge.toward, false);
        const std::optional<PlayerAt> now = player();
        const Ledge* on = now ? ledgeUnder(*now) : nullptr;
        return on && on->top == ledge.nextTop;
    }

    // Steers the first player from where it stands up to the card machine's
    // button and into it, one move a ledge on the traced places. A move that
    // did not end where it should is made again (or corrected, as a drop off
    // a ledge above the way) from where the player came to rest, each a
    // retry counted in `ascent`; a press made while the player stood still
    // that did not move it fails at once. False, with the ascent's failure,
    // when no card was picked: too many retries, a dropped press, the player
    // dead or off every ledge, or `seconds` gone.
    bool jumpIntoTheMachinesButton(double seconds, Ascent& ascent)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!cardPicked()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ascent.failure = "no card picked within " + std::to_string(seconds) + " s";
                return false;
            }
            if (!linesWith(game->log(), "event event_player_died").empty()) {
                ascent.failure = "the player died";
                return false;
            }
            const std::optional<PlayerAt> at = standingPlayer(5.0);
            if (!at) {
                if (!retry(ascent, "not standing")) {
                    return false;
                }
                continue;
            }
            const Ledge* ledge = ledgeUnder(*at);
            ascent.moves += std::string(" ") + (ledge ? ledge->name : "nowhere") + "@" + std::to_string(at->x) + ","
                + std::to_string(at->y);
            if (!ledge) {
                ascent.failure = "the player stands on no ledge of the way";
                return false;
            }
            if (ledge->move == Ledge::Move::Drop) {
                if (!retry(ascent, std::string("drop off ") + ledge->name)) {
                    return false;
                }
                const bool off = answered(
                    press(ledge->toward, *at),
                    [&] {
                        const std::optional<PlayerAt> now = player();
                        return now && !now->grounded;
                    },
                    5.0, ascent.failure);
                if (!off) {
                    return false;
                }
                waitForPlayer([](const PlayerAt& now) { return now.grounded; }, 5.0);
                game->key(ledge->toward, false);
                continue;
            }
            const std::optional<PlayerAt> from = walkInto(*ledge, ascent);
            if (!ascent.failure.empty()) {
                return false;
            }
            if (!from) {
                if (!retry(ascent, std::string("walk off ") + ledge->name)) {
                    return false;
                }
                continue;
            }
            if (ledge->move == Ledge::Move::Climb) {
                if (!climb(*ledge, *from, ascent)) {
                    if (!ascent.failure.empty() || !retry(ascent, std::string("climb from ") + ledge->name)) {
                        return false;
                    }
                }
                continue;
            }
            // Under the button: up into it.
            const bool jumped = answered(
                press(XK_Up, *from),
                [&] {
                    const std::optional<PlayerAt> now = player();
                    return cardPicked() || (now && !now->grounded);
                },
                3.0, ascent.failure);
            if (!jumped) {
                return false;
            }
            game->key(XK_Up, false);
            if (!game->waitFor([this] { return cardPicked(); }, 3.0) && !retry(ascent, "the button missed")) {
                return false;
            }
        }
        return true;
    }

    // A number after `name` in a stretch line's text, or -1.
    static double figure(const std::string& text, const std::string& name)
    {
        const std::size_t at = text.find(name + " ");
        return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + name.size() + 1);
    }

    // The stretch line that closes the stage shown by line `index`, or null.
    static const TraceLine* closingStretch(const std::vector<TraceLine>& trace, std::size_t index)
    {
        for (std::size_t i = index + 1; i < trace.size(); ++i) {
            if (trace[i].kind == "stretch") {
                return &trace[i];
            }
        }
        return nullptr;
    }

    // The performance lines. A switch: the longest frame of the transitions
    // between two stages the steps reached and of the first frames of the
    // new one. A screen: its steady frame time and steady frames that
    // allocated (-1: not counted in this build). Each names the benchmark of
    // bench/ that measures the same in isolation.
    std::vector<std::string> performance() const
    {
        std::vector<std::string> lines;
        const std::vector<TraceLine> trace = traceLines(game->log());
        std::size_t previous = std::string::npos;
        std::string previousName;
        for (const auto& [name, index] : reachedLines) {
            const TraceLine* closing = closingStretch(trace, index);
            if (previous != std::string::npos) {
                double longest = closing ? figure(closing->rest, "head_max_ms") : -1.0;
                // Past the previous stage's own stretch: the transitions between the two.
                const TraceLine* skipped = closingStretch(trace, previous);
                for (std::size_t i = previous + 1; i < index; ++i) {
                    if (trace[i].kind == "stretch" && &trace[i] != skipped) {
                        longest = std::max(
                            { longest, figure(trace[i].rest, "head_max_ms"), figure(trace[i].rest, "steady_max_ms") });
                    }
                }
                char line[160];
                std::snprintf(line, sizeof line, "switch %s -> %s | longest_frame_ms %.2f", previousName.c_str(),
                    name.c_str(), longest);
                lines.push_back(line);
            }
            if (closing) {
                lines.push_back("screen " + name + " | " + closing->rest);
            }
            previous = index;
            previousName = name;
        }
        lines.push_back("bench: build/bench/tovsholt_bench BM_TitleToMainMenuSwitch, BM_MainMenuSteadyFrame, "
                        "BM_HubEntry, BM_HubSteadyFrame, BM_PauseBoardSteadyFrame; build/bench/frame_pacing");
        return lines;
    }

    // The index of the step's stage line in the trace, or npos when not reached.
    std::size_t reachedIndex(const std::string& stepName) const
    {
        for (const auto& [name, index] : reachedLines) {
            if (name == stepName) {
                return index;
            }
        }
        return std::string::npos;
    }

    // Waits while the step's screen shows until it has drawn the trace's
    // steady frames ("steady" after its stage line), so its allocation check
    // has enough frames to go on; a busy machine draws them slowly.
    void stayForSteadyFrames(const std::string& stepName)
    {
        const std::size_t reached = reachedIndex(stepName);
        ASSERT_NE(reached, std::string::npos) << stepName << ": not reached";
        EXPECT_TRUE(game->waitFor(
            [&] {
                const std::vector<TraceLine> trace = traceLines(game->log());
                for (std::size_t i = reached + 1; i < trace.size(); ++i) {
                    if (trace[i].kind == "scene") {
                        return false;
                    }
                    if (trace[i].kind == "steady") {
                        return true;
                    }
                }
                return false;
            },
            120.0))
            << stepName << ": fewer than " << kSteadyFrames << " steady frames";
    }

    // The screen the step reached had at least kSteadyFrames steady frames
    // and none of them allocated, by the stretch line that closed it; of the
    // frames past its head and input, at most one per storefront call the
    // screen makes (kStorefrontCalls) was left out for its storefront work.
    // Checks nothing in a build without the counter (the test reports itself
    // skipped at its end).
    void expectSteadyFramesAllocateNothing(const std::string& stepName) const
    {
        if (!kCountsAllocations) {
            return;
        }
        const std::vector<TraceLine> trace = traceLines(game->log());
        for (const auto& [name, index] : reachedLines) {
            if (name != stepName) {
                continue;
            }
            const TraceLine* closing = closingStretch(trace, index);
            ASSERT_NE(closing, nullptr) << stepName << ": its stretch has not closed";
            const double allocating = figure(closing->rest, "steady_allocating");
            ASSERT_GE(allocating, 0.0) << stepName << ": the game did not count its allocations (" << closing->rest
                                       << "): the counter was not preloaded";
            EXPECT_GE(figure(closing->rest, "steady_frames"), kSteadyFrames) << stepName << ": " << closing->rest;
            EXPECT_EQ(allocating, 0.0) << stepName << ": steady frames allocated (" << closing->rest << ")";
            const int calls = storefrontCalls(stepName);
            EXPECT_LE(figure(closing->rest, "storefront_frames"), calls)
                << stepName << ": more frames left out for storefront work than its " << calls
                << " storefront calls make (" << closing->rest << ")";
            return;
        }
        ADD_FAILURE() << stepName << ": not reached";
    }

    // The first game-over board's trace line carries the numbers its strips
    // show; they match what the round traced: one "event_barrel_grabbed" per
    // barrel, the wallet of the save less the cost of every card picked.
    void expectBoardShowsTheRound(const std::vector<TraceLine>& trace)
    {
        int barrelsGrabbed = 0;
        int coinsSpent = 0;
        const TraceLine* board = nullptr;
        for (const TraceLine& line : trace) {
            if (line.kind == "event" && line.rest == "event_barrel_grabbed") {
                ++barrelsGrabbed;
            } else if (line.kind == "card_picked" && !board) {
                coinsSpent += static_cast<int>(figure(line.rest, "cost"));
            } else if (line.kind == "game_over" && !board) {
                board = &line;
            }
        }
        ASSERT_NE(board, nullptr) << "the game-over board traced no numbers";
        EXPECT_EQ(figure(board->rest, "barrels"), barrelsGrabbed) << board->rest;
        EXPECT_EQ(figure(board->rest, "wallet"), kWallet - coinsSpent) << board->rest;
        stepLog.push_back("step game_over_numbers | " + board->rest);
    }

    std::vector<std::pair<std::string, std::size_t>> reachedLines;
    std::vector<std::string> stepLog;

private:
    std::size_t _cursor = 0;
    int _steps = 0;
};

TEST_F(PlaythroughTest, BootToTheLeaderboardsAndBackToTheHub)
{
    using From = Stage::From;
    ASSERT_TRUE(step("loading", { "dzLoadingScene", "-", From::Start }, { { "spinner", { 480, 565 }, kSpinner, 4 } }));
    ASSERT_TRUE(step("title", { "dzTitleScreen", "-", From::PreviousLine }, { { "banner", kBanner, kTitleBanner } },
        {}, 120.0));
    ASSERT_TRUE(step("main_menu", { "dzMainMenuScene", "dzMenuMainMenu" },
        { { "play", kMainMenuButtons[0], kSelected, 20 }, { "settings", kMainMenuButtons[1], kResting, 20 },
            { "credits", kMainMenuButtons[2], kResting, 20 }, { "exit", kMainMenuButtons[3], kResting, 20 } },
        [this] { EXPECT_TRUE(pressToChangeStage(XK_Return, "title: Return")); }));
    pause(2.0);
    stayForSteadyFrames("main_menu");
    ASSERT_TRUE(step("hub", { "dzArenaSelectScene" },
        { { "arena_one", kArenaOne, kArenaOneLit, 6 }, { "selector", mapPixel(-65, 56), kSelectorBoard, 4 } },
        [this] { EXPECT_TRUE(pressToChangeStage(XK_Return, "main menu: Return")); }));
    pause(1.0);
    ASSERT_TRUE(step("hub_arcade", { "" }, { { "down_arrow", mapPixel(-15, 68 - 14), kDisabled, 3 } }, [this] {
        EXPECT_TRUE(pressWhenReady(
            XK_Down, [this] { return shows(mapPixel(-15, 68 - 14), kDisabled, 3); }, "hub: Down"));
    }));
    pause(0.5);
    stayForSteadyFrames("hub");
    ASSERT_TRUE(step("card_machine", { "dzGameScene", "dzMenuArcadeCardShuffle" },
        { { "platform", { 250, 333 }, kPlatform, 4 }, { "machine", { 300, 60 }, kMachine, 6 },
            { "first_slot", { 270, 590 }, kSlot, 6 } },
        // Loading the round is one long frame, near half a minute on a busy machine.
        [this] { EXPECT_TRUE(pressToChangeStage(XK_Return, "hub: Return", 90.0)); }, 90.0));
    // No key picks a card: the player climbs the three ledges under the
    // machine and jumps into its button, which buys the card under the cursor
    // for 35 coins; the card flies into the first slot.
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 60.0)) << "the card machine takes no input";
    Ascent ascent;
    const bool picked = jumpIntoTheMachinesButton(120.0, ascent);
    const std::vector<TraceLine> picks = [this] {
        std::vector<TraceLine> found;
        for (const TraceLine& line : traceLines(game->log())) {
            if (line.kind == "card_picked") {
                found.push_back(line);
            }
        }
        return found;
    }();
    std::printf("card machine moves:%s | %d retries\n", ascent.moves.c_str(), ascent.retries);
    ASSERT_TRUE(picked && picks.size() == 1) << ascent.failure << "; moves:" << ascent.moves;
    const std::string& pick = picks.front().rest;
    const std::string card = pick.substr(0, pick.find(' '));
    EXPECT_TRUE(card == "clouds" || card == "greed" || card == "magnet" || card == "mini" || card == "athlete")
        << "not an owned card: " << pick;
    EXPECT_EQ(figure(pick, "cost"), 35.0) << pick;
    EXPECT_EQ(figure(pick, "wallet"), kWallet - 35.0) << pick;
    // The card covers the first slot's placeholder while the second stays
    // empty (the two shake alike).
    const Probe firstSlot { 270, 590 };
    const Probe secondSlot { 410, 590 };
    const bool inSlot = game->waitFor(
        [&] { return !shows(firstSlot, kSlot, 6) && shows(secondSlot, kSlot, 6); }, 10.0);
    EXPECT_TRUE(inSlot) << "the first slot still shows its placeholder";
    screenshot("playthrough_card_picked.png");
    stepLog.push_back("step card_picked | " + pick.substr(pick.find("cost")) + " | probes card_in_slot:"
        + (inSlot ? "ok" : "failed") + " | " + (inSlot ? "passed" : "FAILED"));

    stayForSteadyFrames("card_machine");
    ASSERT_TRUE(step("game_over", { "dzGameScene", "dzMenuArcadeGameOver", From::Event, "event_player_died" },
        { { "board", { 100, 300 }, kBoard, 6 }, { "retry_at_rest", kRetryButton, kSelected, 8 },
            { "barrels_flipped", { 425, 170 }, kIcon, 5 } },
        [this] { EXPECT_TRUE(walkOutOfTheArena()); }));

    // The board's numbers, as its strips show them, are the round's: the
    // barrels the round traced and the wallet less the picked cards' costs.
    const std::vector<TraceLine> trace = traceLines(game->log());
    expectBoardShowsTheRound(trace);

    // The menu loop started once on the way from the title to the hub and stopped as the round began.
    std::vector<unsigned> menuLoopStarts;
    std::vector<unsigned> menuLoopStops;
    unsigned roundFrame = 0;
    for (const TraceLine& line : trace) {
        if (line.rest == "event:/Interface/menu") {
            (line.kind == "loop_started" ? menuLoopStarts : menuLoopStops).push_back(line.frame);
        }
        if (line.kind == "scene" && line.rest.starts_with("dzGameScene") && roundFrame == 0) {
            roundFrame = line.frame;
        }
    }
    EXPECT_EQ(menuLoopStarts.size(), 1u);
    ASSERT_EQ(menuLoopStops.size(), 1u);
    EXPECT_LE(menuLoopStops[0], roundFrame) << "stopped when the round began";
    // The menus' steady frames allocate nothing; so do the card machine's
    // (its stretch closes as the player's death ends the round), the first
    // game-over board's (while the limbs settle; the frames of the score's
    // upload and the boards' download count as storefront work, not steady),
    // the leaderboards' and the reopened board's, checked once their
    // stretches close.
    for (const char* screen : { "main_menu", "hub", "card_machine" }) {
        expectSteadyFramesAllocateNothing(screen);
    }

    // The dead player is called idle 5 s after its last key, once. Wait for
    // it while this first board shows, so the round's own event and what
    // answers it stay out of the steady frames of the boards after.
    EXPECT_TRUE(game->waitFor(
        [this] {
            bool died = false;
            for (const TraceLine& line : traceLines(game->log())) {
                died = died || (line.kind == "event" && line.rest == "event_player_died");
                if (died && line.kind == "event" && line.rest == "event_player_idle") {
                    return true;
                }
            }
            return false;
        },
        30.0));

    stayForSteadyFrames("game_over");
    // Once the scores are up the leaderboards button is live: right onto it and confirm.
    ASSERT_TRUE(step("leaderboards", { "dzGameScene", "dzMenuArcadeLeaderboards" },
        { { "own_rank", { 145, 350 }, kOwnRow, 15, 12 }, { "score_cards", { 770, 250 }, kFlipCard, 4 } }, [this] {
            EXPECT_TRUE(game->waitFor([this] { return shows(kLeaderboardsButton, kResting, 6); }, 10.0));
            EXPECT_TRUE(pressWhenReady(
                XK_Right, [this] { return shows(kLeaderboardsButton, kSelected, 6); }, "game over: Right"));
            EXPECT_TRUE(pressToChangeStage(XK_Return, "game over: Return"));
        }));
    expectSteadyFramesAllocateNothing("game_over");
    // Down turns the page: the user's row (rank 6 of 25 on the global board)
    // leaves for ranks 11 to 20, whose score cards show in its place.
    const Probe ownRank { 145, 350 };
    const bool turned = pressWhenReady(
        XK_Down,
        [&] { return game->countAround(ownRank.x, ownRank.y, kOwnRow, 15) < 3 && shows({ 770, 250 }, kFlipCard, 4); },
        "leaderboards: Down");
    screenshot("playthrough_leaderboards_page_two.png");
    stepLog.push_back(std::string("step leaderboards_page_two | probes own_rank_gone:") + (turned ? "ok" : "failed")
        + " | " + (turned ? "passed" : "FAILED"));
    EXPECT_TRUE(turned) << "the leaderboard page did not turn: the user's row still shows";
    // Up turns it back.
    EXPECT_TRUE(pressWhenReady(
        XK_Up, [&] { return game->countAround(ownRank.x, ownRank.y, kOwnRow, 15) >= 12; }, "leaderboards: Up"))
        << "the leaderboard page did not turn back to the user's row";
    // Steady frames start 30 frames after the last key; a busy machine draws
    // some 20 frames a second.
    pause(2.0);
    stayForSteadyFrames("leaderboards");
    // Back gives a new game-over board with the leaderboards button selected.
    ASSERT_TRUE(step("game_over_again", { "dzGameScene", "dzMenuArcadeGameOver" },
        { { "retry", kRetryButton, kResting, 8 }, { "leaderboards_selected", kLeaderboardsButton, kSelected, 6 } },
        [this] { EXPECT_TRUE(pressToChangeStage(XK_Escape, "leaderboards: Escape")); }));
    expectSteadyFramesAllocateNothing("leaderboards");
    pause(2.0);
    stayForSteadyFrames("game_over_again");
    ASSERT_TRUE(step("hub_again", { "dzArenaSelectScene" },
        { { "arena_one", kArenaOne, kArenaOneLit, 6 }, { "arcade", mapPixel(-15, 68 - 14), kDisabled, 3 } },
        [this] {
            // The reopened board answers once it has dropped in, which a slow
            // machine reaches after the probes: right, once, makes main menu
            // current (the leaderboards button rests), then confirm.
            EXPECT_TRUE(pressWhenReady(
                XK_Right, [this] { return shows(kLeaderboardsButton, kResting, 6); }, "game over again: Right"));
            EXPECT_TRUE(pressToChangeStage(XK_Return, "game over again: Return"));
        }));
    expectSteadyFramesAllocateNothing("game_over_again");
    // The hub starts the menu loop again after the round.
    EXPECT_TRUE(game->waitFor(
        [this] { return linesWith(game->log(), "loop_started event:/Interface/menu").size() == 2; }, 5.0));
    if (!kCountsAllocations) {
        GTEST_SKIP() << "steady frames' allocations not checked: this build has no allocation counter to preload "
                        "into the game (a sanitizer build)";
    }
}

} // namespace
