/*
 * Parses the active carts of a data text into the cart table, reading each cart's placement flags,
 * level count, kind and per-level parameters.
 */
#include "game/app/data/dzCartDefinition.h"

#include "game/app/data/dzJsonField.h"

bool parseCartsData(const char* text, dzCartTable& carts, const char* source)
{
    // Parsing starts from a copy of the existing table, and emplace never replaces a key, so a
    // kind already in the table keeps its old definition.
    dzCartTable parsed = carts;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        root["carts"].forEach([&parsed](const std::string&, const dzJsonField& cart) {
            if (!cart["active"].asBool()) {
                return;
            }
            dzCartDefinition definition;
            definition.topPlacement = cart["topPlacement"].asBool();
            definition.bottomPlacement = cart["bottomPlacement"].asBool();
            definition.levels = cart["levels"].asInt();
            definition.type = trapTypeFromName(cart["identifier"].asString());
            readParameterLists(cart["parameters"], definition.parameters);
            parsed.emplace(definition.type, std::move(definition));
        });
    });
    // The caller's table changes only when the whole text was read without error.
    if (ok) {
        carts = std::move(parsed);
    }
    return ok;
}
