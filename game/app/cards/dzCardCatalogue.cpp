/*
 * Builds the shop's fourteen card entries from a fixed table, keeps each card's state in
 * "save.sav" under the card's name, and sells cards against the coin balance. The constructor
 * fills _entries once. loadStates then sets the states and rebuilds _index, whose pointers point
 * into _entries. buy changes the balance and the state, stores them with saveStates and then calls
 * the stats save. If that save fails, buy puts both back.
 */
#include "game/app/cards/dzCardCatalogue.h"

#include "engine/foundation/Log.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzStats.h"

namespace {

const char* const kSaveFile = "save.sav";

struct CardRow {
    const char* name;
    const char* textName;
    uint16_t price;
    uint16_t boughtCardsRequired;
    int32_t arena;
};

// The card's name, the name its texts use, price, cards bought first, arena.
constexpr CardRow kCards[dzCardCatalogue::kEntryCount] = {
    { "clouds", "cloudstep", 500, 0, 0 },
    { "greed", "greed", 500, 0, 0 },
    { "magnet", "magnet", 500, 0, 0 },
    { "mini", "mini", 750, 0, 0 },
    { "athlete", "athlete", 875, 0, 0 },
    { "rocket_boots", "jetpack", 875, 0, 0 },
    { "barrels", "barrels", 750, 2, 1 },
    { "invisible", "invisible", 875, 2, 1 },
    { "vertical_loop", "portal", 1000, 2, 1 },
    { "wings", "icarus", 1000, 2, 1 },
    { "cyclops", "cyclops", 1000, 2, 1 },
    { "shockwave", "comet", 1000, 3, 2 },
    { "invincible", "deathless", 1000, 3, 2 },
    { "shield", "shield", 2000, 3, 2 },
};

} // namespace

dzCardCatalogue* dzCardCatalogue::getInstance()
{
    // The constructor has already filled the entries by the time loadStates runs. The flag is set
    // before loading, so a nested getInstance call during loadStates does not load again.
    static dzCardCatalogue catalogue;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        catalogue.loadStates();
    }
    return &catalogue;
}

dzCardCatalogue::dzCardCatalogue()
{
    // The vector is reserved and never grows after this loop, so the entry pointers kept in _index
    // stay valid.
    _entries.reserve(kEntryCount);
    for (const CardRow& row : kCards) {
        const std::string textName = row.textName;
        // Text keys come from the text name, not the card name: "rocket_boots" gets
        // "card_description_jetpack_tier_1". Every entry starts Locked until loadStates runs.
        _entries.push_back({ row.name, "cards", "card_description_" + textName + "_tier_1",
            "card_conditions_" + textName + "_tier_1", row.price, row.boughtCardsRequired, row.arena,
            dzCardCatalogueEntry::Locked });
    }
}

void dzCardCatalogue::loadStates()
{
    // The index is rebuilt from scratch, so each card name maps to exactly its own entry.
    _index.clear();
    dzSettingsFile* file = dzSettingsManager::getInstance()->getFile(kSaveFile);
    for (dzCardCatalogueEntry& entry : _entries) {
        // For example, "magnet" (arena 0) with no saved key becomes 1, while "shield" (arena 2)
        // becomes 0.
        const int fallback
            = entry.arena == 0 ? dzCardCatalogueEntry::Available : dzCardCatalogueEntry::Locked;
        entry.state = file != nullptr ? file->getInt(entry.name, fallback) : dzCardCatalogueEntry::Locked;
        _index[entry.name] = &entry;
    }
}

void dzCardCatalogue::saveStates()
{
    dzSettingsFile* file = dzSettingsManager::getInstance()->getFile(kSaveFile);
    // Without the settings file, nothing is stored.
    if (file == nullptr) {
        return;
    }
    for (const dzCardCatalogueEntry& entry : _entries) {
        file->setInt(entry.name, entry.state);
    }
}

std::vector<dzCardCatalogueEntry*> dzCardCatalogue::getAllEntries()
{
    std::vector<dzCardCatalogueEntry*> all;
    for (dzCardCatalogueEntry& entry : _entries) {
        all.push_back(&entry);
    }
    return all;
}

std::vector<dzCardCatalogueEntry*> dzCardCatalogue::getBoughtEntries(const std::string& category)
{
    std::vector<dzCardCatalogueEntry*> bought;
    for (dzCardCatalogueEntry& entry : _entries) {
        if (entry.category == category && entry.state == dzCardCatalogueEntry::Bought) {
            bought.push_back(&entry);
        }
    }
    return bought;
}

dzCardCatalogueEntry* dzCardCatalogue::findEntry(const std::string& name)
{
    auto found = _index.find(name);
    if (found == _index.end()) {
        engine::logMessage("card catalogue: no card '%s'", name.c_str());
        return nullptr;
    }
    return found->second;
}

bool dzCardCatalogue::buy(const std::string& name)
{
    dzCardCatalogueEntry* entry = findEntry(name);
    if (entry == nullptr) {
        return false;
    }
    const int balance = getTotalCurrency();
    // Both the price and the state are checked before anything changes. With 800 coins, "mini"
    // (750, available) leaves 50 coins.
    if (balance < entry->price || entry->state != dzCardCatalogueEntry::Available) {
        return false;
    }
    setTotalCurrency(balance - entry->price);
    entry->state = dzCardCatalogueEntry::Bought;
    // The new state must be in the settings before the save, so that the written file includes it.
    saveStates();
    if (dzStats::getInstance()->save()) {
        return true;
    }
    // The purchase did not reach the save file: take it back.
    engine::logMessage("card catalogue: '%s' not bought, the save file could not be written", name.c_str());
    // The rollback stores the old balance and state again, so the settings hold what they held
    // before the purchase.
    entry->state = dzCardCatalogueEntry::Available;
    setTotalCurrency(balance);
    saveStates();
    return false;
}
