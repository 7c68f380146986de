/*
 * Keeps the single running storefront in a process-wide owner that init replaces and shutdown
 * empties. The constructor takes the language from the user's language code and the country from
 * the first locale variable that is set. It hands user stats the shared pump and a stats file in
 * the folder. Overlay notices go through the pump, so receivers hear them only during a later
 * runCallbacks.
 */
#include "platform/steam/Storefront.h"

#include "base/LogText.h"
#include "platform/Locale.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace steam {

namespace {

std::unique_ptr<Storefront>& running()
{
    static std::unique_ptr<Storefront> instance;
    return instance;
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

const char* firstLocaleSetting()
{
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; an unset or empty variable passes to the
    // next, and when none is set the locale is empty.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

} // namespace

std::string storefrontLanguageName(const std::string& languageCode)
{
    static const char* const kNames[][2] = { { "en", "english" }, { "de", "german" }, { "fr", "french" },
        { "es", "spanish" }, { "ru", "russian" } };
    for (const auto& pair : kNames) {
        // Only an exact code matches, so "pt" falls back to "english".
        if (languageCode == pair[0]) {
            return pair[1];
        }
    }
    return "english";
}

std::string countryFromLocale(const std::string& locale)
{
    const std::size_t underscore = locale.find('_');
    // Two characters must follow the underscore: "en_U" has too few and gives no country.
    if (underscore == std::string::npos || locale.size() < underscore + 3) {
        return {};
    }
    const unsigned char first = static_cast<unsigned char>(locale[underscore + 1]);
    const unsigned char second = static_cast<unsigned char>(locale[underscore + 2]);
    // A third letter after the two means there is no two-letter territory: "de_DE.UTF-8" gives
    // "DE" and "en_us" gives "US", but "de_DEU" gives an empty country.
    const bool endsThere = locale.size() == underscore + 3
        || !std::isalpha(static_cast<unsigned char>(locale[underscore + 3]));
    // Bytes above 127 are refused before isalpha sees them, so only ASCII letters pass.
    if (first > 127 || second > 127 || !std::isalpha(first) || !std::isalpha(second) || !endsThere) {
        return {};
    }
    return { static_cast<char>(std::toupper(first)), static_cast<char>(std::toupper(second)) };
}

Storefront::Storefront(const std::string& folder)
    : _storage(folder)
    , _stats(_pump, withSlash(folder) + "storefront_stats.json", kAppId & 0xffffff, kLocalUserId)
    , _language(storefrontLanguageName(platform::userLanguageCode()))
    , _country(countryFromLocale(firstLocaleSetting()))
{
}

bool Storefront::init(const std::string& folder)
{
    if (folder.empty()) {
        base::logLine("Storefront: no folder to keep its files in");
        return false;
    }
    // Play goes on without one: every write then fails and nothing is kept.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK) != 0) {
        base::logLine(
            "Storefront: cannot write to the folder '%s'; progress will not be kept", folder.c_str());
    }
    // The old storefront is destroyed before the new one is built, so two instances never exist
    // over the same files.
    running().reset();
    running().reset(new Storefront(folder));
    return true;
}

void Storefront::shutdown()
{
    running().reset();
}

Storefront* Storefront::get()
{
    return running().get();
}

std::string Storefront::personaName(uint64_t user) const
{
    // A name set through setPersonaName overrides both defaults, also for the local user.
    auto found = _names.find(user);
    if (found != _names.end()) {
        return found->second;
    }
    if (user == kLocalUserId) {
        const char* name = std::getenv("USER");
        return name != nullptr && *name != '\0' ? name : "Player";
    }
    // Other users are named by the last five digits of their id: 76561190000000042 gives "Player
    // 42".
    return "Player " + std::to_string(user % 100000);
}

void Storefront::warn(int severity, const char* text) const
{
    if (_warningHook != nullptr && text != nullptr) {
        _warningHook(severity, text);
    }
}

bool Storefront::isLoggedOn() const
{
    ++_loggedOnQueries;
    return true;
}

uint64_t Storefront::registerOverlayCallback(OverlayReceiver receiver)
{
    const uint64_t id = _nextOverlayId++;
    _overlayReceivers.push_back({ id, std::move(receiver) });
    return id;
}

void Storefront::unregisterOverlayCallback(uint64_t id)
{
    std::erase_if(_overlayReceivers, [id](const OverlayRegistration& entry) { return entry.id == id; });
}

void Storefront::simulateOverlay(uint8_t active)
{
    const GameOverlayActivated payload { active };
    // Receivers are gathered when the pump delivers the notice, not when it is posted, so one
    // registered in between hears it.
    _pump.post([this, payload] {
        // Receivers may register or unregister while they hear it: walk the
        // ids of now and skip those gone meanwhile.
        std::vector<uint64_t> ids;
        for (const OverlayRegistration& entry : _overlayReceivers) {
            ids.push_back(entry.id);
        }
        for (uint64_t id : ids) {
            for (const OverlayRegistration& entry : _overlayReceivers) {
                if (entry.id == id && entry.receiver) {
                    // A copy: the receiver may unregister itself.
                    const OverlayReceiver receiver = entry.receiver;
                    receiver(payload);
                    // Ids are unique, so the search stops at the first match.
                    break;
                }
            }
        }
    });
}

void Storefront::setPersonaName(uint64_t user, std::string name)
{
    _names[user] = std::move(name);
}

} // namespace steam
