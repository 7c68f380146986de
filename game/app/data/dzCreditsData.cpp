/*
 * Turns the credits document into display sections, looking up each heading and title through the
 * supplied text lookup. Sections are collected in a scratch list and appended to the caller's list
 * only on success.
 */
#include "game/app/data/dzCreditsData.h"

#include "engine/foundation/Log.h"
#include "game/app/data/dzJsonField.h"
#include "game/app/dzStringUtils.h"

bool parseCreditsData(const char* text, std::vector<dzCreditsSection>& sections, const dzTextLookup& getText,
    const char* source)
{
    std::vector<dzCreditsSection> parsed;
    const bool ok = dzReadDataText(text, source, [&](const dzJsonField& root) {
        root["credits"].forEach([&](const std::string&, const dzJsonField& element) {
            // Checking isObject first turns an array or scalar element into a logged skip instead
            // of a dzDataError that would fail the whole file; an empty object is skipped the same
            // way.
            const std::vector<std::string> headings
                = element.value().isObject() ? element.memberNames() : std::vector<std::string>();
            if (headings.empty()) {
                engine::logMessage("data file '%s': section '%s' skipped: not an object with a heading",
                    source, element.path().c_str());
                return;
            }
            dzCreditsSection section;
            // Only the first member in sorted name order is used; any further members of the
            // section are ignored.
            section.header = getText(headings.front());
            element[headings.front().c_str()].forEach([&](const std::string&, const dzJsonField& entry) {
                // The line-break marker is replaced after the lookup, so it is searched for in the
                // looked-up text, not in the key.
                section.entries.push_back({ replaceAll(getText(entry["title"].asString()), "%ENTER%", "\n"),
                    entry["name"].asString() });
            });
            parsed.push_back(std::move(section));
        });
    });
    if (ok) {
        sections.insert(
            sections.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    }
    return ok;
}
