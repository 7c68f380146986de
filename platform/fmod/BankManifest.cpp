/*
 * Turns a bank's JSON manifest into a BankManifest: the optional "buses" list and then each entry
 * of "events" are checked in order, and the first bad value ends the parse with a message naming
 * it. parseBankManifest parses into a scratch manifest and hands it out only on success, so a
 * failed parse leaves an empty one. Buses are gathered without duplicates in first-seen order,
 * from the list and from each event.
 */
#include "platform/fmod/BankManifest.h"

#include "platform/JsonText.h"

#include <json/json.h>

#include <algorithm>
#include <set>

namespace FMOD::Studio {

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    // rfind from position 0 can only match at the start, so this tests the prefix without
    // searching the rest.
    return text.rfind(prefix, 0) == 0;
}

bool isBusPath(const std::string& path)
{
    return startsWith(path, kMasterBus);
}

void addBus(BankManifest* manifest, const std::string& bus)
{
    // A linear search keeps each bus at its first position and drops repeats.
    if (std::find(manifest->buses.begin(), manifest->buses.end(), bus) == manifest->buses.end()) {
        manifest->buses.push_back(bus);
    }
}

bool parseKind(const std::string& name, EventKind* kind)
{
    static const std::pair<const char*, EventKind> kinds[] = {
        { "oneshot", EventKind::OneShot },
        { "sustained", EventKind::Sustained },
        { "loop", EventKind::Loop },
    };
    for (const auto& [text, value] : kinds) {
        // Matching is exact and case-sensitive, so "Loop" is refused.
        if (name == text) {
            *kind = value;
            return true;
        }
    }
    return false;
}

// Reads events[index]; returns an empty string or the reason it is wrong.
std::string parseEvent(const Json::Value& item, const std::string& folder, EventDefinition* event)
{
    if (!item.isObject()) {
        return "is not an object";
    }
    const Json::Value& path = item["path"];
    if (!path.isString() || !startsWith(path.asString(), "event:/")) {
        return "needs a \"path\" beginning \"event:/\"";
    }
    event->path = path.asString();
    const std::string quoted = "'" + event->path + "'";
    const Json::Value& kind = item["kind"];
    if (!kind.isString() || !parseKind(kind.asString(), &event->kind)) {
        return quoted + " needs a \"kind\" of \"oneshot\", \"sustained\" or \"loop\"";
    }
    const Json::Value& length = item["length"];
    // A length of 0, a negative one or a non-integer value is refused.
    if (!length.isInt() || length.asInt() <= 0) {
        return quoted + " needs a \"length\" in milliseconds above 0";
    }
    event->lengthMs = length.asInt();
    const Json::Value& sound = item["sound"];
    // The sound is optional: a missing or null one leaves soundFile empty, which readBankContents
    // skips.
    if (!sound.isNull()) {
        if (!sound.isString() || sound.asString().empty()) {
            return quoted + " has a \"sound\" that is not a file name";
        }
        const std::string file = sound.asString();
        // A relative name is joined to the bank's folder, so "hit.wav" in a bank under "banks/"
        // becomes "banks/hit.wav"; an absolute one stays as given.
        event->soundFile = file.front() == '/' ? file : folder + file;
    }
    const Json::Value& bus = item["bus"];
    // Events naming no bus go to kMasterBus.
    event->bus = kMasterBus;
    if (!bus.isNull()) {
        if (!bus.isString() || !isBusPath(bus.asString())) {
            return quoted + " has a \"bus\" not beginning \"bus:/\"";
        }
        event->bus = bus.asString();
    }
    return {};
}

bool parseInto(const std::string& text, const std::string& folder, BankManifest* manifest, std::string* error)
{
    Json::Value root;
    if (!platform::parseJsonText(text, &root, error)) {
        return false;
    }
    if (!root.isObject()) {
        *error = "the manifest is not a JSON object";
        return false;
    }
    const Json::Value& buses = root["buses"];
    if (!buses.isNull() && !buses.isArray()) {
        *error = "\"buses\" is not a list";
        return false;
    }
    // A missing list is null, and iterating it or taking its size yields nothing, so it reads as
    // empty.
    for (const Json::Value& bus : buses) {
        if (!bus.isString() || !isBusPath(bus.asString())) {
            *error = "\"buses\" holds an entry not beginning \"bus:/\"";
            return false;
        }
        addBus(manifest, bus.asString());
    }
    const Json::Value& events = root["events"];
    if (!events.isNull() && !events.isArray()) {
        *error = "\"events\" is not a list";
        return false;
    }
    std::set<std::string> paths;
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        EventDefinition event;
        std::string reason = parseEvent(events[i], folder, &event);
        // Repeats are checked only for an event that parsed, since a failed one may have no path.
        if (reason.empty() && !paths.insert(event.path).second) {
            reason = "'" + event.path + "' is listed twice";
        }
        if (!reason.empty()) {
            *error = "event " + std::to_string(i) + " " + reason;
            return false;
        }
        // An event's bus joins the list even when "buses" did not name it.
        addBus(manifest, event.bus);
        manifest->events.push_back(std::move(event));
    }
    return true;
}

} // namespace

bool parseBankManifest(
    const std::string& text, const std::string& folder, BankManifest* manifest, std::string* error)
{
    BankManifest parsed;
    const bool ok = parseInto(text, folder, &parsed, error);
    *manifest = ok ? std::move(parsed) : BankManifest();
    return ok;
}

} // namespace FMOD::Studio
