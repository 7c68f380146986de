/*
 * Turns command markup into pages and plays them on a bitmap-font label. parse splits the markup
 * into pages of commands, and startLine lays a whole page out and runs its first command.
 * runCommand and nextCommand chain through commands that take no time and stop at a text piece or
 * a pause, which stays in currentCommand for update to work off frame by frame. Typing never edits
 * the string: update raises shownLetters, and draw limits the drawn quads to it. advance, driven
 * by the owner, either completes the page, turns to the next one or reports the end, and every
 * event goes out through the one event callback.
 */
#include "game/frontend/dzCmdLabel.h"

#include "base/LogText.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/TextureAtlas.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using Cmd = dzCmdLabel::Cmd;

// Appends the command `name` to the last page; "end_line" opens a new page.
void addCommand(std::vector<dzCmdLabel::Line>& lines, const std::string& name, const std::string& argument)
{
    // Precondition: `lines` holds at least one page. parse creates the first page before any call,
    // so back() is valid there.
    dzCmdLabel::Line& line = lines.back();
    if (name == "read_text") {
        // A piece made only of spaces adds no command, so " %end_line%" leaves no blank text
        // behind.
        const std::size_t start = argument.find_first_not_of(' ');
        if (start == std::string::npos) {
            return;
        }
        auto text = std::make_unique<Cmd>(Cmd::kText);
        // Text is stored as UTF-16, the same form getUTF16String returns in update, so piece sizes
        // and shown indices use the same units.
        if (!engine::StringUtils::UTF8ToUTF16(argument.substr(start), text->text)) {
            engine::logMessage("dzCmdLabel: a text piece is not UTF-8; it shows nothing");
            text->text.clear();
        }
        line.push_back(std::move(text));
    } else if (name == "speed") {
        auto speed = std::make_unique<Cmd>(Cmd::kSpeed);
        // atoi and atof give 0 for a non-numeric argument. So "%speed%" sets 0 ms per letter,
        // which makes update type a whole piece in one frame.
        speed->msPerLetter = std::atoi(argument.c_str());
        line.push_back(std::move(speed));
    } else if (name == "pause") {
        auto pause = std::make_unique<Cmd>(Cmd::kPause);
        pause->pauseMs = static_cast<float>(std::atof(argument.c_str()));
        line.push_back(std::move(pause));
    } else if (name == "end_line") {
        // The new empty page is filled by the commands that follow. If none do, parse removes it.
        lines.emplace_back();
    } else {
        // Any other name, a misspelled built-in included, becomes a custom command with its raw
        // argument. It is looked up by name only when it runs.
        line.push_back(std::make_unique<dzCmdLabel::CmdCustom>(name, argument));
    }
}

} // namespace

std::vector<dzCmdLabel::Line> dzCmdLabel::parse(const std::string& markup)
{
    std::string text = markup;
    // Line feeds are removed before scanning, so they neither split pages nor reach the text.
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());

    std::vector<Line> lines(1);
    // A command runs from one "%" to the next; a "%" without a partner is text.
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = text.find('%', position);
        // Example: in "Hi %pause:500% there", open is 3 and close is 13. "Hi " becomes a text
        // piece, the body "pause:500" becomes a pause, and scanning resumes at 14 with " there".
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        // With no closing "%" the loop stops, and the rest, lone "%" included, is read as text
        // below. So "50% off" is a single text piece.
        if (close == std::string::npos) {
            break;
        }
        if (open > position) {
            addCommand(lines, "read_text", text.substr(position, open - position));
        }
        const std::string body = text.substr(open + 1, close - open - 1);
        const std::size_t colon = body.find(':');
        // Only the first colon splits: "x:a:b" gives the name "x" and the argument "a:b". A body
        // with no colon is all name, with an empty argument.
        addCommand(lines, body.substr(0, colon), colon == std::string::npos ? std::string() : body.substr(colon + 1));
        position = close + 1;
    }
    if (position < text.size()) {
        addCommand(lines, "read_text", text.substr(position));
    }
    // Empty pages (an empty text, a trailing or doubled end_line) cannot be shown.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& line) { return line.empty(); }),
        lines.end());
    return lines;
}

dzCmdLabel* dzCmdLabel::create(const std::string& markup)
{
    auto* label = new dzCmdLabel();
    // The label is not autoreleased yet, so a failed font load deletes it directly.
    if (!label->setBMFontFilePath(kFont, engine::Vec2::ZERO)) {
        engine::logMessage("dzCmdLabel: cannot load the font '%s'", kFont);
        delete label;
        return nullptr;
    }
    label->setColor(engine::Color3B(255, 255, 255));
    label->setMaxLineWidth(kMaxLineWidth);
    label->autorelease();
    label->setText(markup);
    label->dumpCommands();
    dzUseNearestFiltering(label);
    return label;
}

void dzCmdLabel::setText(const std::string& markup)
{
    lines = parse(markup);
    currentCommand = nullptr;
}

void dzCmdLabel::startLine()
{
    commandIndex = 0;
    shownLetters = 0;
    // The cast truncates the default to whole milliseconds: 30.0 and 30.9 both give 0.03 s. Each
    // page starts at the default speed, whatever speed commands the previous page ran.
    secondsPerLetter = static_cast<float>(static_cast<int32_t>(defaultMsPerLetter)) / 1000.0f;
    letterTimer = 0.0f;
    pauseTimer = 0.0f;
    wrapPending = false;
    markAtlasesDirty();

    const bool hasLine = currentLine >= 0 && currentLine < static_cast<int32_t>(lines.size());
    setString(pageText(currentLine));
    // The one layout of the page: typing reads the line breaks it inserted.
    updateContent();

    if (hasLine) {
        // runCommand may chain through instant commands, and may even finish the page, before
        // LineStarted is reported below. Listeners can therefore see CommandStarted or
        // LineFinished first.
        runCommand();
    } else {
        currentCommand = nullptr;
        finishLine();
    }
    report(kEventLineStarted, nullptr);
}

std::string dzCmdLabel::pageText(int32_t page) const
{
    std::u16string text;
    if (page >= 0 && page < static_cast<int32_t>(lines.size())) {
        for (const auto& command : lines[static_cast<std::size_t>(page)]) {
            if (command->kind == Cmd::kText) {
                text += command->text;
            }
        }
    }
    std::string utf8;
    engine::StringUtils::UTF16ToUTF8(text, utf8);
    return utf8;
}

float dzCmdLabel::tallestPageHeight()
{
    const std::string shown = getString();
    float tallest = 0.0f;
    for (int32_t page = 0; page < static_cast<int32_t>(lines.size()); ++page) {
        setString(pageText(page));
        updateContent();
        tallest = std::max(tallest, getContentSize().height);
    }
    setString(shown);
    updateContent();
    return tallest;
}

void dzCmdLabel::runCommand()
{
    // Precondition: currentLine and commandIndex name an existing command. startLine and
    // nextCommand check this before calling.
    const Line& line = lines[static_cast<std::size_t>(currentLine)];
    const Cmd* command = line[static_cast<std::size_t>(commandIndex)].get();
    currentCommand = command;
    report(kEventCommandStarted, command);
    switch (command->kind) {
    case Cmd::kText:
        // The target is the letter count after this piece, plus one for a line feed carried over
        // from the previous piece. Example: with 5 shown, "Hello" sets the target to 10, or to 11
        // with a carried wrap.
        targetLetters = shownLetters + static_cast<int32_t>(command->text.size()) + (wrapPending ? 1 : 0);
        wrapPending = false;
        letterTimer = 0.0f;
        break;
    case Cmd::kSpeed:
        secondsPerLetter = static_cast<float>(command->msPerLetter) / 1000.0f;
        // Speed and custom commands take no time. They call nextCommand at once, which recurses
        // into runCommand, so only a text piece or a pause is left waiting for update.
        nextCommand();
        break;
    case Cmd::kPause:
        pauseTimer = 0.0f;
        pauseDuration = command->pauseMs / 1000.0f;
        break;
    default: {
        const auto* custom = static_cast<const CmdCustom*>(command);
        const auto found = customCommands.find(custom->name);
        if (found != customCommands.end() && found->second) {
            found->second(custom, false);
        } else {
            engine::logMessage("dzCmdLabel: no command '%s'; skipped", custom->name.c_str());
        }
        nextCommand();
        break;
    }
    }
}

void dzCmdLabel::nextCommand()
{
    ++commandIndex;
    // Past the last command the page is finished, and lineFinished stops update until advance is
    // called.
    if (commandIndex < static_cast<int32_t>(lines[static_cast<std::size_t>(currentLine)].size())) {
        runCommand();
    } else {
        finishLine();
    }
}

void dzCmdLabel::finishLine()
{
    lineFinished = true;
    report(kEventLineFinished, nullptr);
}

void dzCmdLabel::update(float dt)
{
    if (lineFinished || textFinished || !currentCommand) {
        return;
    }
    if (currentCommand->kind == Cmd::kText) {
        // Letters appear only on a frame where the timer has already reached secondsPerLetter.
        // Earlier frames just add dt.
        if (letterTimer < secondsPerLetter) {
            letterTimer += dt;
            return;
        }
        const std::u16string& shown = getUTF16String();
        // One frame may type several letters. At 0.03 s per letter with 0.07 s on the timer, the
        // loop types one letter (timer 0.04), types another (timer 0.01) and then stops.
        while (true) {
            ++shownLetters;
            // The laid-out string holds line feeds that the command text lacks. Meeting one lowers
            // the target by one. If the count then passes the target, the extra letter is owed to
            // the next piece through wrapPending.
            if (shownLetters < static_cast<int32_t>(shown.size()) && shown[static_cast<std::size_t>(shownLetters)] == u'\n') {
                --targetLetters;
                if (shownLetters > targetLetters) {
                    wrapPending = true;
                }
            }
            shownLetters = std::min(shownLetters, targetLetters);
            if (shownLetters >= targetLetters) {
                letterTimer = 0.0f;
                nextCommand();
                break;
            }
            letterTimer -= secondsPerLetter;
            if (letterTimer < secondsPerLetter) {
                break;
            }
        }
        // Leftover time is dropped, so the next letter waits a full period.
        letterTimer = 0.0f;
        markAtlasesDirty();
    } else if (currentCommand->kind == Cmd::kPause) {
        // The pause ends on the first frame after the timer reaches pauseDuration, so even a 0 ms
        // pause costs one update.
        if (pauseTimer < pauseDuration) {
            pauseTimer += dt;
        } else {
            pauseTimer = 0.0f;
            nextCommand();
        }
    }
}

void dzCmdLabel::advance()
{
    if (!lineFinished) {
        markAtlasesDirty();
        if (currentLine >= 0 && currentLine < static_cast<int32_t>(lines.size())) {
            const Line& line = lines[static_cast<std::size_t>(currentLine)];
            // Custom commands from the current index to the end of the page get their callback
            // with skipped true. Skipped speed and pause commands have no effect.
            for (std::size_t i = static_cast<std::size_t>(std::max(commandIndex, 0)); i < line.size(); ++i) {
                if (line[i]->kind != Cmd::kCustom) {
                    continue;
                }
                const auto* custom = static_cast<const CmdCustom*>(line[i].get());
                const auto found = customCommands.find(custom->name);
                if (found != customCommands.end() && found->second) {
                    found->second(custom, true);
                }
            }
        }
        // Every laid-out quad is drawn, so the whole page shows at once.
        shownLetters = totalQuads();
        finishLine();
    } else if (currentLine < static_cast<int32_t>(lines.size()) - 1) {
        // lineFinished is cleared before startLine, so update can type the new page.
        lineFinished = false;
        ++currentLine;
        startLine();
    } else {
        textFinished = true;
        report(kEventTextFinished, nullptr);
    }
}

void dzCmdLabel::registerCustomCommand(const std::string& name, CustomCallback callback)
{
    customCommands[name] = std::move(callback);
}

void dzCmdLabel::setEventCallback(EventCallback callback)
{
    eventCallback = std::move(callback);
}

void dzCmdLabel::report(Event event, const Cmd* command)
{
    if (eventCallback) {
        eventCallback(event, command);
    }
}

void dzCmdLabel::markAtlasesDirty()
{
    // Marks each batch node's atlas dirty whenever the count of drawn quads changes, so the change
    // reaches the next draw.
    for (engine::SpriteBatchNode* batchNode : getBatchNodes()) {
        if (engine::TextureAtlas* atlas = batchNode->getTextureAtlas()) {
            atlas->setDirty(true);
        }
    }
}

int32_t dzCmdLabel::totalQuads() const
{
    int32_t total = 0;
    for (engine::SpriteBatchNode* batchNode : getBatchNodes()) {
        if (engine::TextureAtlas* atlas = batchNode->getTextureAtlas()) {
            total += atlas->getTotalQuads();
        }
    }
    return total;
}

void dzCmdLabel::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags)
{
    // Typing works only through this limit. The layout already holds every glyph, and only the
    // first shownLetters quads are drawn.
    setDrawnQuadLimit(shownLetters);
    Label::draw(renderer, transform, flags);
}

std::string dzCmdLabel::listCommands() const
{
    std::ostringstream out;
    out << "START OF CONVERSATION\n";
    for (const Line& line : lines) {
        for (const auto& command : line) {
            switch (command->kind) {
            case Cmd::kText: {
                std::string text;
                engine::StringUtils::UTF16ToUTF8(command->text, text);
                out << "READ_TEXT:" << base::escapedForLog(text) << '\n';
                break;
            }
            case Cmd::kSpeed:
                out << "SET_SPEED:" << command->msPerLetter << '\n';
                break;
            case Cmd::kPause:
                out << "PAUSE FOR:" << command->pauseMs << '\n';
                break;
            default: {
                const auto* custom = static_cast<const CmdCustom*>(command.get());
                out << "CUSTOM COMMAND:" << base::escapedForLog(custom->name) << ':'
                    << base::escapedForLog(custom->argument) << '\n';
                break;
            }
            }
        }
        out << "<-- end of line -->\n";
    }
    return out.str();
}

void dzCmdLabel::dumpCommands() const
{
    std::fputs(listCommands().c_str(), stdout);
}
