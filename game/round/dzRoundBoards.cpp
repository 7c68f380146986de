/*
 * Keeps the name-to-factory table behind dzRoundBoards: install adds, replaces or removes an
 * entry, create finds one and calls it, logging when the name is missing or the factory returns
 * null, and clear empties the table.
 */
#include "game/round/dzRoundBoards.h"

#include "engine/foundation/Log.h"

#include <map>

namespace {

std::map<std::string, dzRoundBoards::Factory>& factories()
{
    // A function-local static is built on first use, so an install made during static start-up
    // still finds the table.
    static std::map<std::string, dzRoundBoards::Factory> table;
    return table;
}

} // namespace

void dzRoundBoards::install(const std::string& name, Factory factory)
{
    if (factory) {
        factories()[name] = std::move(factory);
    } else {
        factories().erase(name);
    }
}

engine::Node* dzRoundBoards::create(const std::string& name, const dzRoundBoardRequest& request)
{
    auto found = factories().find(name);
    if (found == factories().end()) {
        engine::logMessage("dzRoundBoards: no board '%s' is installed", name.c_str());
        return nullptr;
    }
    engine::Node* board = found->second(request);
    if (!board) {
        engine::logMessage("dzRoundBoards: the board '%s' cannot be made", name.c_str());
    }
    return board;
}

void dzRoundBoards::clear()
{
    factories().clear();
}
