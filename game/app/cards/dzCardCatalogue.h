#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One card of the shop.
struct dzCardCatalogueEntry {
    enum State : int32_t { Locked = 0, Available = 1, Bought = 2 };

    std::string name;
    std::string category;
    std::string descriptionKey;
    std::string conditionsKey;
    uint16_t price = 0;
    uint16_t boughtCardsRequired = 0;
    int32_t arena = 0;
    int32_t state = Locked;
};

// The fourteen cards the shop sells, with their states kept in "save.sav"
// under each card's name (0 locked, 1 available, 2 bought). Prices are paid
// from the coin balance, the local stat "total_currency". Main thread only.
class dzCardCatalogue {
public:
    static constexpr int kEntryCount = 14;

    // The catalogue; the first call reads the states.
    static dzCardCatalogue* getInstance();

    // Reads every state from "save.sav": a missing key gives 1 (available)
    // to the cards of arena 0 and 0 to the others; without the file every
    // card is locked.
    void loadStates();
    // Puts every state into "save.sav" without writing the file.
    void saveStates();

    std::vector<dzCardCatalogueEntry*> getAllEntries();
    // Bought entries of the category ("cards"), in table order.
    std::vector<dzCardCatalogueEntry*> getBoughtEntries(const std::string& category);
    // Null, with a log line, for a name that is not in the catalogue.
    dzCardCatalogueEntry* findEntry(const std::string& name);

    // Pays the price and marks the card bought, then writes "save.sav". False,
    // changing nothing, for an unknown card, one that is not available, too
    // few coins, or when "save.sav" could not be written (the balance and the
    // state are then put back).
    bool buy(const std::string& name);

private:
    dzCardCatalogue();

    std::vector<dzCardCatalogueEntry> _entries;
    std::unordered_map<std::string, dzCardCatalogueEntry*> _index;
};
