#pragma once

#include <map>
#include <string>
#include <vector>

class dzJsonField;

// Named per-level tuning values of a trap cart or a card: parameter name
// ("duration") -> one float per strength level.
using dzParameterLists = std::map<std::string, std::vector<float>>;

// Reads a "parameters" member, an array or an object (member-name order) of
// {"identifier": name, "values": [numbers]}. A name met again keeps its first
// list. Throws dzDataError for members of the wrong kind.
void readParameterLists(const dzJsonField& parameters, dzParameterLists& out);
