// Feeds arbitrary bytes to the game's JSON data parsers (cards, carts,
// challenges, coin and versus configurations, credits, exclusions, trap
// progression), once unscrambled as the data-file reader does for a ".dat"
// file and once as plain text, so that both the shipped files and readable
// inputs reach them.
// A parser may refuse the text (false and a log line) but must not throw.

#include "fuzz/DataFileText.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/data/dzCardDefinition.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/app/data/dzChallengeData.h"
#include "game/app/data/dzCoinConfig.h"
#include "game/app/data/dzCreditsData.h"
#include "game/app/data/dzTrapExclusions.h"
#include "game/app/data/dzTrapProgression.h"
#include "game/app/data/dzVersusConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void parseAll(const std::string& text)
{
    const char* bytes = text.c_str();
    dzCardTable cards;
    parseCardsData(bytes, cards, "cards");
    dzCartTable carts;
    parseCartsData(bytes, carts, "carts");
    parseChallengesData(bytes, "challenges");
    dzCoinConfig coins;
    parseCoinConfigData(bytes, coins, "coins");
    std::vector<dzCreditsSection> credits;
    parseCreditsData(bytes, credits, [](const std::string& key) { return key + "%ENTER%"; }, "credits");
    dzTrapExclusions exclusions;
    parseExclusionsData(bytes, exclusions, "exclusions");
    dzTrapProgression progression;
    parseTrapProgressionData(bytes, progression, "progression");
    dzVersusConfig versus;
    parseVersusConfigData(bytes, versus, "versus");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::unscrambledText(data, size);
    fuzz::check(text.size() == size, "unscrambled text has the file's length");
    parseAll(text);
    parseAll(fuzz::asText(data, size));
    return 0;
}
