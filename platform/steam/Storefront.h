#pragma once

#include "platform/steam/CallbackPump.h"
#include "platform/steam/RemoteStorage.h"
#include "platform/steam/UserStats.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace steam {

// Payload of the storefront's callback number 331: its overlay opened
// (active 1) or closed (active 0).
struct GameOverlayActivated {
    static constexpr int kCallbackNumber = 331;
    uint8_t active = 0;
};

// The local stand-in for the storefront client: remote storage, user stats,
// achievements and leaderboards in one folder, the user's identity, language
// and country, and the pump that delivers asynchronous results. One instance
// at a time, from init() to shutdown(). Main thread only.
class Storefront {
public:
    static constexpr uint32_t kAppId = 0x5a17c0;
    static constexpr uint64_t kLocalUserId = 76561190000000001ull;

    // Starts the storefront over `folder` (the game's writable folder; created
    // when missing). A folder that cannot be made or written to is logged and
    // the storefront runs without keeping anything; false only for an empty
    // name. A second init replaces the first.
    static bool init(const std::string& folder);
    static void shutdown();
    // The running storefront, or null before init / after shutdown.
    static Storefront* get();

    RemoteStorage& remoteStorage() { return _storage; }
    UserStats& userStats() { return _stats; }
    CallbackPump& pump() { return _pump; }
    // Delivers the due callbacks and call results.
    void runCallbacks() { _pump.run(); }

    uint32_t appId() const { return kAppId; }
    uint64_t userId() const { return kLocalUserId; }
    // The storefront's language name ("english", "german", "french",
    // "spanish", "russian") from the user's locale; "english" for others.
    const std::string& uiLanguage() const { return _language; }
    // Two upper-case ASCII letters from the locale's territory ("de_DE" gives
    // "DE"), or empty when the locale names none.
    const std::string& ipCountry() const { return _country; }
    // A user's name: the local user's from $USER, others "Player <n>".
    std::string personaName(uint64_t user) const;

    // The client's warning hook: receives the storefront's warnings (severity
    // 0 message, 1 warning) from warn(); without one they are dropped.
    using WarningHook = void (*)(int severity, const char* text);
    void setWarningMessageHook(WarningHook hook) { _warningHook = hook; }
    void warn(int severity, const char* text) const;

    // Where the overlay's notifications appear: 0 top left, 1 top right,
    // 2 bottom left, 3 bottom right; -1 until set (the client's own choice).
    static constexpr int kPositionBottomRight = 3;
    void setOverlayNotificationPosition(int position) { _notificationPosition = position; }
    int overlayNotificationPosition() const { return _notificationPosition; }

    // Whether the user is logged on to the storefront: the local user always is.
    bool isLoggedOn() const;

    // Overlay callbacks (number 331): receivers hear every open and close of
    // the overlay during a later runCallbacks(), in registration order. The id
    // (never 0) unregisters; an unknown id is ignored. A receiver removed
    // before a delivery does not hear it.
    using OverlayReceiver = std::function<void(const GameOverlayActivated&)>;
    uint64_t registerOverlayCallback(OverlayReceiver receiver);
    void unregisterOverlayCallback(uint64_t id);

    // Test hooks.
    // The overlay reports active (1 opened, 0 closed; other bytes pass as they are).
    void simulateOverlay(uint8_t active);
    void setUiLanguage(std::string language) { _language = std::move(language); }
    void setIpCountry(std::string country) { _country = std::move(country); }
    void setPersonaName(uint64_t user, std::string name);
    // How often isLoggedOn was asked.
    int loggedOnQueries() const { return _loggedOnQueries; }

private:
    explicit Storefront(const std::string& folder);

    struct OverlayRegistration {
        uint64_t id = 0;
        OverlayReceiver receiver;
    };

    CallbackPump _pump;
    std::vector<OverlayRegistration> _overlayReceivers;
    uint64_t _nextOverlayId = 1;
    RemoteStorage _storage;
    UserStats _stats;
    std::string _language;
    std::string _country;
    std::map<uint64_t, std::string> _names;
    WarningHook _warningHook = nullptr;
    int _notificationPosition = -1;
    mutable int _loggedOnQueries = 0;
};

// Language name and country from a locale text such as "de_DE.UTF-8".
std::string storefrontLanguageName(const std::string& languageCode);
std::string countryFromLocale(const std::string& locale);

} // namespace steam
