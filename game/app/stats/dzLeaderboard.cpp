/*
 * Holds the request parameters and completions of one leaderboard view, with none of the calls
 * doing storefront work. No method here ever calls a completion; a subclass does that.
 * leaderboardDisplayName cleans a player name for display, and completeOnce clears a completion
 * slot before calling it.
 */
#include "game/app/stats/dzLeaderboard.h"

void dzLeaderboard::open(const std::string& boardName, int32_t requestType, OpenCompletion done)
{
    _boardName = boardName;
    _requestType = requestType;
    _onOpened = std::move(done);
}

// The base ignores the score and only keeps the completion.
void dzLeaderboard::uploadScore(int32_t, UploadCompletion done)
{
    _onUploaded = std::move(done);
}

void dzLeaderboard::downloadEntries(DownloadCompletion done)
{
    _onDownloaded = std::move(done);
}

void dzLeaderboard::setRange(std::pair<int32_t, int32_t> range)
{
    _rangeStart = range.first;
    _rangeEnd = range.second;
}

// Clears only the upload and download completions; the open completion stays set.
void dzLeaderboard::dropCallbacks()
{
    _onUploaded = nullptr;
    _onDownloaded = nullptr;
}

std::string leaderboardDisplayName(const std::string& name)
{
    constexpr int kMaxCharacters = 32;
    std::string out;
    int characters = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t size = name.size();
    // The limit of 32 counts characters kept and '?' substitutes; removed control characters do
    // not count.
    for (std::size_t i = 0; i < size && characters < kMaxCharacters;) {
        const unsigned char lead = bytes[i];
        std::size_t length = lead < 0x80 ? 1
            : (lead & 0xe0) == 0xc0      ? 2
            : (lead & 0xf0) == 0xe0      ? 3
            : (lead & 0xf8) == 0xf0      ? 4
                                         : 0;
        unsigned codePoint = length == 1 ? lead
            : length == 2                ? lead & 0x1fu
            : length == 3                ? lead & 0x0fu
                                         : lead & 0x07u;
        // A sequence cut off by the end of the string is invalid, as is a lead byte that matches
        // no length.
        bool valid = length != 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xc0) == 0x80;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
        static const unsigned kLowest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        valid = valid && codePoint >= kLowest[length] && codePoint <= 0x10ffff
            && (codePoint < 0xd800 || codePoint > 0xdfff);
        if (!valid) {
            out += '?';
            ++characters;
            ++i;
            continue;
        }
        // C0 controls, DEL and C1 controls are dropped without a substitute.
        const bool control = codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
        if (!control) {
            out.append(name, i, length);
            ++characters;
        }
        i += length;
    }
    return out;
}
