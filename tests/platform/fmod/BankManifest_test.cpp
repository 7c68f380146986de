/*
 * Tests parseBankManifest, which turns a bank's JSON text into events and buses and resolves
 * relative sound paths against a base folder. The first tests cover a full manifest and an empty
 * object. The last feeds malformed inputs and checks that each one fails with an error naming the
 * problem, leaving the output manifest empty even when it held entries before.
 */
#include "platform/fmod/BankManifest.h"

#include <gtest/gtest.h>

using FMOD::Studio::BankManifest;
using FMOD::Studio::EventKind;
using FMOD::Studio::parseBankManifest;

namespace {

TEST(BankManifest, ReadsEventsAndBuses)
{
    const char* text = R"({
        "buses": ["bus:/Music", "bus:/SFX"],
        "comment": "ignored",
        "events": [
            { "path": "event:/Interface/click", "kind": "oneshot", "length": 250,
              "sound": "sounds/click.wav", "bus": "bus:/Interface" },
            { "path": "event:/Music/menu", "kind": "loop", "length": 60000, "bus": "bus:/Music" },
            { "path": "event:/Traps/laser", "kind": "sustained", "length": 1, "sound": "/abs/laser.wav" }
        ]
    })";
    BankManifest manifest;
    std::string error;
    // The base "media/" is prefixed to the relative sound path, while the absolute /abs/laser.wav
    // is kept as written.
    ASSERT_TRUE(parseBankManifest(text, "media/", &manifest, &error)) << error;
    EXPECT_EQ(
        manifest.buses, (std::vector<std::string> { "bus:/Music", "bus:/SFX", "bus:/Interface", "bus:/" }));
    ASSERT_EQ(manifest.events.size(), 3u);
    EXPECT_EQ(manifest.events[0].path, "event:/Interface/click");
    EXPECT_EQ(manifest.events[0].kind, EventKind::OneShot);
    EXPECT_EQ(manifest.events[0].lengthMs, 250);
    EXPECT_EQ(manifest.events[0].soundFile, "media/sounds/click.wav");
    EXPECT_EQ(manifest.events[0].bus, "bus:/Interface");
    EXPECT_EQ(manifest.events[1].kind, EventKind::Loop);
    EXPECT_EQ(manifest.events[1].soundFile, "");
    EXPECT_EQ(manifest.events[2].kind, EventKind::Sustained);
    EXPECT_EQ(manifest.events[2].soundFile, "/abs/laser.wav");
    EXPECT_EQ(manifest.events[2].bus, "bus:/");
}

TEST(BankManifest, AnEmptyObjectIsABankWithoutEvents)
{
    BankManifest manifest;
    std::string error;
    ASSERT_TRUE(parseBankManifest("{}", "", &manifest, &error)) << error;
    EXPECT_TRUE(manifest.events.empty());
    EXPECT_TRUE(manifest.buses.empty());
}

TEST(BankManifest, RejectsMistakesNamingThem)
{
    // 1100 nested lists, which the parser refuses as not JSON.
    const std::string deep = R"({"events":)" + std::string(1100, '[') + std::string(1100, ']') + "}";
    // Each case pairs bad text with a piece of its expected error. Unknown kinds, missing, zero or
    // fractional lengths, an empty sound, a bus without the bus:/ prefix and a path repeated at
    // event 1 all fail.
    const struct {
        const char* text;
        const char* expected; // part of the error
    } cases[] = {
        { "", "not JSON" },
        { deep.c_str(), "not JSON" },
        { "{ \"events\": [", "not JSON" },
        { "[]", "not a JSON object" },
        { R"({"buses": "bus:/Music"})", "\"buses\" is not a list" },
        { R"({"buses": ["Music"]})", "\"buses\" holds" },
        { R"({"events": {}})", "\"events\" is not a list" },
        { R"({"events": [3]})", "event 0 is not an object" },
        { R"({"events": [{"path": "ui/click", "kind": "oneshot", "length": 5}]})", "\"path\"" },
        { R"({"events": [{"path": "event:/a", "kind": "once", "length": 5}]})",
            "'event:/a' needs a \"kind\"" },
        { R"({"events": [{"path": "event:/a", "kind": "loop"}]})", "\"length\"" },
        { R"({"events": [{"path": "event:/a", "kind": "loop", "length": 0}]})", "\"length\"" },
        { R"({"events": [{"path": "event:/a", "kind": "loop", "length": 2.5}]})", "\"length\"" },
        { R"({"events": [{"path": "event:/a", "kind": "loop", "length": 5, "sound": ""}]})", "\"sound\"" },
        { R"({"events": [{"path": "event:/a", "kind": "loop", "length": 5, "bus": "Music"}]})", "\"bus\"" },
        { R"({"events": [{"path": "event:/a", "kind": "loop", "length": 5},
                         {"path": "event:/a", "kind": "oneshot", "length": 5}]})",
            "event 1 'event:/a' is listed twice" },
    };
    for (const auto& c : cases) {
        BankManifest manifest;
        // A leftover bus shows that a failed parse clears the manifest instead of leaving earlier
        // contents.
        manifest.buses.push_back("bus:/stale");
        std::string error;
        EXPECT_FALSE(parseBankManifest(c.text, "", &manifest, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(manifest.buses.empty() && manifest.events.empty()) << c.text;
    }
}

} // namespace
