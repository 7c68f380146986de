/*
 * Parses the active cards of a data text into a fresh table keyed by card kind.
 */
#include "game/app/data/dzCardDefinition.h"

#include "game/app/data/dzJsonField.h"

bool parseCardsData(const char* text, dzCardTable& cards, const char* source)
{
    // The text is parsed into a separate table and moved into place only on success. An active
    // card with an unknown identifier is stored under kDzCardTypeNone.
    dzCardTable parsed;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        root["cards"].forEach([&parsed](const std::string&, const dzJsonField& card) {
            if (!card["active"].asBool()) {
                return;
            }
            dzCardDefinition definition;
            definition.levels = card["levels"].asInt();
            definition.type = cardTypeFromString(card["identifier"].asString());
            readParameterLists(card["parameters"], definition.parameters);
            parsed.emplace(definition.type, std::move(definition));
        });
    });
    if (ok) {
        cards = std::move(parsed);
    }
    return ok;
}
