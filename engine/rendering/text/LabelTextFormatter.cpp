/*
 * Lays out a label's letters in place on the Label object. createStringSprites moves a pen in font
 * pixels over the UTF-16 text, records letter positions in points and sets the content size.
 * multilineText reads those letter records and the show count and rebuilds the string with line
 * feeds, then recomputes the line count and kernings. alignText shifts each recorded line across
 * the content width. Both later passes therefore depend on the letter records that
 * createStringSprites leaves behind.
 */
#include "engine/rendering/text/LabelTextFormatter.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/text/Label.h"
#include "engine/rendering/text/TextScale.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

void append(std::vector<char16_t>& to, const std::vector<char16_t>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// The word, its trailing spaces dropped, ends a line.
void endLineWithWord(std::vector<char16_t>& lines, std::vector<char16_t>& word)
{
    // The line feed is added after trimming, so it follows the word's last visible unit rather
    // than its spaces.
    StringUtils::trimUTF16Vector(word);
    word.push_back(u'\n');
    append(lines, word);
    word.clear();
}

} // namespace

bool LabelTextFormatter::createStringSprites(Label* label)
{
    // The count is reset before the empty-text return, so an empty label reports no letters. The
    // clip loop at the end walks exactly this many records.
    label->setLimitShowCount(0);
    const std::u16string& text = label->getUTF16String();
    if (text.empty()) {
        return false;
    }
    const float csf = textContentScaleFactor();
    const float lineHeight = label->getCommonLineHeight();
    const int* kernings = label->getKernings();
    FontAtlas* atlas = label->getFontAtlas();

    // Truncated to whole pixels. For example, 3 lines of 20.5 px give 61. The pen starts at the
    // top, because y grows upward and each line feed moves it down one line height.
    auto totalHeight = static_cast<int>(static_cast<float>(label->getCurrentNumLines()) * lineHeight);
    int nextY = totalHeight;
    int nextX = 0;
    int longestLine = 0;
    float heightPx = 0.0f;
    if (label->getLabelHeight() > 0) {
        heightPx = static_cast<float>(label->getLabelHeight()) * csf;
        // A fixed box shorter than the text keeps only the whole lines that fit. For example,
        // heightPx 100 and lineHeight 30 with 4 lines (120) give int(100/30) = 3 lines, so 90.
        if (heightPx < static_cast<float>(totalHeight)) {
            totalHeight
                = static_cast<int>(static_cast<float>(static_cast<int>(heightPx / lineHeight)) * lineHeight);
        }
        // With heightPx 100 and totalHeight 90: TOP starts the pen at 100, CENTER at (90 + 100) /
        // 2 = 95, and BOTTOM at 90, so the last line rests on the box bottom.
        switch (label->getVerticalAlignment()) {
        case TextVAlignment::TOP:
            nextY = static_cast<int>(heightPx);
            break;
        case TextVAlignment::CENTER:
            nextY = static_cast<int>((static_cast<float>(totalHeight) + heightPx) / 2.0f);
            break;
        case TextVAlignment::BOTTOM:
            nextY = totalHeight;
            break;
        }
    }

    const bool clip = label->getLabelType() == LabelType::TTF && label->isClipEnabled();
    bool lineStart = true;
    bool firstLine = true;
    // clipTop becomes the smallest offY on the first line. clipBottom is reset at each line start,
    // so it ends as the smallest clipBottom of the last line reached.
    int clipTop = 0;
    int clipBottom = 0;

    // Declared outside the loop because the width step after the loop reads the definition of the
    // last unit that was looked up.
    FontLetterDefinition def;
    int advance = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A unit with no glyph keeps -1 offsets and a -1 advance.
        int offX = -1;
        int offY = -1;
        advance = -1;
        if (atlas->getLetterDefinitionForChar(unit, def)) {
            offX = static_cast<int>(def.offsetX);
            offY = static_cast<int>(def.offsetY);
            advance = def.xAdvance;
        }
        const auto index = static_cast<int>(i);
        if (unit == u'\n') {
            nextX = 0;
            nextY = static_cast<int>(static_cast<float>(nextY) - lineHeight);
            label->recordPlaceholderInfo(index);
            lineStart = true;
            firstLine = false;
            // Stops once the pen drops below one line height above zero. For example, with
            // lineHeight 30, a pen at 30 continues and a pen at 20 stops. The remaining units get
            // no records.
            if (static_cast<float>(nextY) < lineHeight) {
                break;
            }
            continue;
        }
        // Units with zero height do not narrow the clip.
        if (clip && def.height > 0.0f) {
            if (lineStart) {
                clipBottom = def.clipBottom;
                if (firstLine) {
                    clipTop = offY;
                }
                lineStart = false;
            } else {
                clipBottom = std::min(clipBottom, def.clipBottom);
                if (firstLine) {
                    clipTop = std::min(clipTop, offY);
                }
            }
        }
        const int kerning = kernings ? kernings[i] : 0;
        // Pen pixels are converted to points. For example, nextX 40, offX 2, kerning -1 and csf 2
        // give x = 41 / 2 = 20.5.
        const Vec2 position(
            static_cast<float>(kerning + offX + nextX) / csf, static_cast<float>(nextY - offY) / csf);
        // When recording fails, the pen does not advance, so the next unit takes this unit's
        // place.
        if (!label->recordLetterInfo(position, def, index)) {
            std::string letter;
            StringUtils::UTF16ToUTF8(std::u16string(1, unit), letter);
            logMessage("WARNING: can't find letter definition in font file for letter: '%s' (U+%04X)",
                letter.c_str(), static_cast<unsigned>(unit));
            continue;
        }
        // Additional kerning is a float, so the sum is truncated only after it is added.
        // longestLine keeps the furthest pen position on any line.
        nextX = static_cast<int>(static_cast<float>(kerning) + static_cast<float>(advance)
            + label->getAdditionalKerning() + static_cast<float>(nextX));
        longestLine = std::max(longestLine, nextX);
    }

    const float lastWidth = def.width * csf;
    float width = static_cast<float>(longestLine);
    // If the last glyph draws wider than its advance, its drawn width replaces the advance. For
    // example, longestLine 100, advance 10 and lastWidth 14 give a width of 104.
    if (lastWidth > static_cast<float>(advance)) {
        width = static_cast<float>(longestLine - advance) + lastWidth;
    }
    float height = label->getLabelHeight() > 0 ? heightPx : static_cast<float>(totalHeight);
    if (clip) {
        // The clipped band is rounded down to whole points before it is removed. For example,
        // clipTop 3, clipBottom 4 and csf 2 give int(7 / 2) = 3 points, so 6 px come off the
        // height.
        height -= static_cast<float>(static_cast<int>(static_cast<float>(clipTop + clipBottom) / csf)) * csf;
        const float drop = static_cast<float>(clipBottom) / csf;
        auto& letters = label->getLettersInfo();
        // Every recorded letter moves down by the clipped bottom so the text sits on the shortened
        // box.
        for (int i = 0; i < label->getLimitShowCount(); ++i) {
            letters[static_cast<size_t>(i)].position.y -= drop;
        }
    }
    // Pixels are converted back to points for the node.
    label->setLabelContentSize(Size(width / csf, height / csf));
    return true;
}

bool LabelTextFormatter::multilineText(Label* label)
{
    const int limit = label->getLimitShowCount();
    const std::u16string& text = label->getUTF16String();
    const auto& letters = label->getLettersInfo();
    const float scaleX = label->getScaleX();
    const auto maxLineWidth = static_cast<float>(label->getMaxLineWidth());

    std::vector<char16_t> lines;
    lines.reserve(static_cast<size_t>(limit));
    std::vector<char16_t> word;
    word.reserve(25);
    // skip counts the records with invalid definitions that have been passed over, so j + skip
    // indexes both the text and the letter records.
    bool wordStarted = false;
    bool lineStarted = false;
    float startOfWord = -1.0f;
    float startOfLine = -1.0f;
    int skip = 0;

    for (int j = 0; j + skip < limit; ++j) {
        int k = j + skip;
        // Units with invalid definitions are left out of the rebuilt text. A skipped line feed
        // still ends the current line together with its pending word. k - 1 is used because k has
        // already moved past the unit.
        while (k < limit && !letters[static_cast<size_t>(k)].def.validDefinition) {
            ++skip;
            ++k;
            if (text[static_cast<size_t>(k - 1)] == u'\n') {
                endLineWithWord(lines, word);
                wordStarted = false;
                lineStarted = false;
            }
        }
        if (k >= limit) {
            break;
        }
        const char16_t unit = text[static_cast<size_t>(k)];
        const Label::LetterInfo& letter = letters[static_cast<size_t>(k)];
        // Positions are in points and are scaled by the node's x scale before they are compared
        // with the maximum line width.
        const float left = letter.position.x * scaleX;
        if (!wordStarted) {
            startOfWord = left;
            wordStarted = true;
        }
        if (!lineStarted) {
            // A line is measured from the left edge of its first word.
            startOfLine = startOfWord;
            lineStarted = true;
        }

        // A space always closes the word and goes to the output without a width check, so lines
        // only break at the units that follow it.
        if (StringUtils::isUnicodeSpace(unit)) {
            word.push_back(unit);
            append(lines, word);
            word.clear();
            wordStarted = false;
            continue;
        }
        const bool cjk = StringUtils::isCJKUnicode(unit);
        // A non-CJK unit after a CJK unit flushes the CJK word and starts a new word with itself.
        if (!word.empty() && StringUtils::isCJKUnicode(word.back()) && !cjk) {
            append(lines, word);
            word.clear();
            wordStarted = false;
            word.push_back(unit);
            continue;
        }
        const float right = (letter.position.x + letter.contentSize.width) * scaleX;
        // For example, with startOfLine 0 and a maximum of 100, a right edge at 95 fits and the
        // unit joins the word.
        if (right - startOfLine <= maxLineWidth) {
            word.push_back(unit);
            continue;
        }
        if (!cjk && !label->isLineBreakWithoutSpaces()) {
            // The word moves to the next line whole.
            word.push_back(unit);
            // Trailing spaces are dropped before the line feed. Output that held only spaces is
            // cleared, so the moved word does not open with a blank line.
            if (StringUtils::getIndexOfLastNotChar16(lines, u' ') != -1) {
                StringUtils::trimUTF16Vector(lines);
            } else {
                lines.clear();
            }
            if (!lines.empty()) {
                lines.push_back(u'\n');
            }
            // The next unit restarts the line at this word's start, so the moved word is measured
            // from its own left edge.
            lineStarted = false;
            continue;
        }
        if (word.empty() && startOfLine == left) {
            // A single unit wider than the line stays on its own line instead
            // of being retried for ever.
            word.push_back(unit);
            continue;
        }
        // In CJK or break-without-spaces mode, the pending word closes the current line. --j makes
        // the loop retry the same unit on the fresh line, where it becomes the line's first unit.
        endLineWithWord(lines, word);
        wordStarted = false;
        lineStarted = false;
        --j;
    }
    // The word still pending when the loop ends is appended without a line feed.
    append(lines, word);
    label->setUTF16String(std::u16string(lines.begin(), lines.end()));
    // The string has changed, so the line count and kernings are recomputed from it.
    label->computeStringNumLines();
    label->computeHorizontalKernings();
    return true;
}

bool LabelTextFormatter::alignText(Label* label)
{
    // The box is first widened to the label width, so alignment works against the wider of the
    // two.
    const Size& size = label->Node::getContentSize();
    const float labelWidth = static_cast<float>(label->getLabelWidth());
    if (labelWidth > size.width) {
        label->setLabelContentSize(Size(labelWidth, size.height));
    }
    const float width = label->Node::getContentSize().width;
    const std::u16string& text = label->getUTF16String();
    auto& letters = label->getLettersInfo();
    const int limit = label->getLimitShowCount();
    const TextHAlignment alignment = label->getHorizontalAlignment();

    int lineNumber = 0;
    int lettersBefore = 0;
    int lineLength = 0;
    // The loop runs one index past the last unit. There the unit reads as '\0', so the final line
    // is also aligned.
    for (int i = 0; i <= limit; ++i) {
        const char16_t unit = i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : u'\0';
        if (unit != u'\n' && unit != u'\0') {
            ++lineLength;
            continue;
        }
        // Each earlier line feed occupies one letter slot. For example, in "ab\ncd" the second
        // line has lettersBefore 2 and lineNumber 1, so it spans slots 3 to 4.
        const int first = lettersBefore + lineNumber;
        const int last = first + lineLength - 1;
        // A line is moved only if it is non-empty, its last slot exists and that last letter is
        // valid. The line's right edge is the last letter's x plus its width.
        if (lineLength > 0 && last < static_cast<int>(letters.size())
            && letters[static_cast<size_t>(last)].def.validDefinition) {
            const Label::LetterInfo& lastLetter = letters[static_cast<size_t>(last)];
            const float right = lastLetter.position.x + lastLetter.contentSize.width;
            float shift = 0.0f;
            if (alignment == TextHAlignment::CENTER) {
                // For example, with width 100 and right 60, CENTER shifts by 20 and RIGHT by 40.
                // LEFT leaves the line where it is.
                shift = width / 2.0f - right / 2.0f;
            } else if (alignment == TextHAlignment::RIGHT) {
                shift = width - right;
            }
            if (shift != 0.0f) {
                for (int letter = first; letter <= last; ++letter) {
                    letters[static_cast<size_t>(letter)].position.x += shift;
                }
            }
        }
        lettersBefore += lineLength;
        ++lineNumber;
        lineLength = 0;
    }
    return true;
}

} // namespace engine
