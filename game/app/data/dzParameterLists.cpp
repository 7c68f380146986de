/*
 * Fills a parameter map from a list of identifier and values records, converting each value to
 * float.
 */
#include "game/app/data/dzParameterLists.h"

#include "game/app/data/dzJsonField.h"

void readParameterLists(const dzJsonField& parameters, dzParameterLists& out)
{
    parameters.forEach([&out](const std::string&, const dzJsonField& parameter) {
        std::vector<float> values;
        parameter["values"].forEach([&values](const std::string&, const dzJsonField& value) {
            // Read as a double and then narrowed, so both integers and reals in the list convert.
            values.push_back(static_cast<float>(value.asDouble()));
        });
        // emplace keeps the list already stored under a repeated name.
        out.emplace(parameter["identifier"].asString(), std::move(values));
    });
}
