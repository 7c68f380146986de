/*
 * Looks up a card parameter's value for the activation's level; -1 means the definition, name,
 * parameter or level is missing.
 */
#include "game/app/cards/dzCardActivation.h"

float dzCardActivation::getParameter(const char* name) const
{
    if (definition == nullptr || name == nullptr) {
        return -1.0f;
    }
    auto found = definition->parameters.find(name);
    // A negative levelIndex is refused before the cast, so it cannot wrap to a huge unsigned
    // index.
    if (found == definition->parameters.end() || levelIndex < 0
        || static_cast<size_t>(levelIndex) >= found->second.size()) {
        return -1.0f;
    }
    return found->second[static_cast<size_t>(levelIndex)];
}
