#pragma once

#include "engine/rendering/text/Label.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A bitmap-font label that types its text letter by letter and page by page,
// steered by commands written into the text: "%name%" or "%name:argument%".
// "speed" sets the milliseconds per letter for the rest of the page, "pause"
// waits, "end_line" starts a new page, "read_text" is explicit text; any other
// name is a custom command handed to the callback registered under it.
//
// A page is laid out once when it starts; typing only changes how many letter
// quads are drawn. The owner schedules the label's update, calls startLine
// once and then advance for each press of its continue control. Callbacks run
// synchronously inside update, startLine and advance. Main thread only.
class dzCmdLabel : public engine::Label {
public:
    enum Event : int32_t {
        kEventLineFinished = 0,
        kEventLineStarted = 1,
        kEventCommandStarted = 2,
        kEventTextFinished = 3,
    };

    struct Cmd {
        enum Kind : int32_t { kText = 0, kSpeed = 1, kPause = 2, kCustom = 3 };
        explicit Cmd(int32_t kind)
            : kind(kind)
        {
        }
        virtual ~Cmd() = default;

        int32_t kind;
        std::u16string text;
        int32_t msPerLetter = 0;
        float pauseMs = 0.0f;
    };
    struct CmdCustom : Cmd {
        CmdCustom(std::string name, std::string argument)
            : Cmd(kCustom)
            , name(std::move(name))
            , argument(std::move(argument))
        {
        }
        std::string name;
        std::string argument;
    };
    // A page: never empty once parsed.
    using Line = std::vector<std::unique_ptr<Cmd>>;

    using EventCallback = std::function<void(Event, const Cmd*)>;
    // skipped is true when advance passes over the command.
    using CustomCallback = std::function<void(const CmdCustom*, bool skipped)>;

    static constexpr const char* kFont = "fonts/TVL_gobly_small.fnt";
    static constexpr unsigned int kMaxLineWidth = 145;

    // The pages of the markup. Line feeds are ignored; a "%" without a partner
    // is text; leading spaces of each text piece are dropped; pages without a
    // command are dropped, so an empty text gives no page. Pure.
    static std::vector<Line> parse(const std::string& markup);

    // Autoreleased, not yet typing; null when the font cannot be loaded.
    static dzCmdLabel* create(const std::string& markup);

    // Replaces the pages; the shown text and the counters stay.
    void setText(const std::string& markup);
    // Shows the page currentLine from its first letter. A text without pages
    // shows nothing and its page counts as complete.
    void startLine();
    // Completes the page being typed, or turns to the next page, or (on the
    // complete last page) reports the text finished, again on every call.
    void advance();
    // The text of page `page` as it is shown once typed; empty for a page
    // that does not exist.
    std::string pageText(int32_t page) const;
    // The content height of the tallest page, each laid out as startLine lays
    // it out; 0 without pages. The shown text is laid out again afterwards, so
    // call it before startLine rather than while a page is typed.
    float tallestPageHeight();
    // A second registration under a name replaces the first.
    void registerCustomCommand(const std::string& name, CustomCallback callback);
    void setEventCallback(EventCallback callback);
    // The parse as text, one output line per command (diagnostics only).
    std::string listCommands() const;
    void dumpCommands() const;

    void update(float dt) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    int32_t currentLine = 0;
    int32_t commandIndex = 0;
    int32_t shownLetters = 0;
    int32_t targetLetters = 0;
    float secondsPerLetter = 0.03f;
    float letterTimer = 0.0f;
    float pauseTimer = 0.0f;
    float pauseDuration = 0.0f;
    bool lineFinished = false;
    bool textFinished = false;
    bool wrapPending = false;
    const Cmd* currentCommand = nullptr;
    float defaultMsPerLetter = 30.0f;
    std::vector<Line> lines;
    EventCallback eventCallback;
    std::map<std::string, CustomCallback> customCommands;

private:
    dzCmdLabel() = default;

    void runCommand();
    void nextCommand();
    void finishLine();
    void report(Event event, const Cmd* command);
    void markAtlasesDirty();
    int32_t totalQuads() const;
};
