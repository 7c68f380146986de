#pragma once

#include <functional>
#include <string>
#include <vector>

struct dzCreditsEntry {
    std::string title;
    std::string name;
};

struct dzCreditsSection {
    std::string header;
    std::vector<dzCreditsEntry> entries;
};

// Text key -> the current language's text (dzLocalization::getText).
using dzTextLookup = std::function<std::string(const std::string& key)>;

// Appends the sections of "credits" (an array, or an object in member-name
// order). A section is an object whose first member (by name) maps its
// heading key to the entries {"title": text key, "name": plain text}; the
// heading and each title go through getText, and every "%ENTER%" of a title
// becomes a line break. A section element that is not an object with a
// member is skipped with a log line. False, with a log line naming the source
// and the member, when the text is not a JSON object or a member has the
// wrong kind; nothing is appended then.
bool parseCreditsData(const char* text, std::vector<dzCreditsSection>& sections, const dzTextLookup& getText,
    const char* source = "misc/credits.json");
