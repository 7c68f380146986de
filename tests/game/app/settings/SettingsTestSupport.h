/*
 * Shared helpers for the settings tests: whole-file byte reading and writing, and StorefrontTest.
 * StorefrontTest starts a storefront over a fresh temporary folder and resets dzSettingsManager
 * before and after each test. add() registers a file with the manager and returns the manager's
 * object for it, and can also report the state the load ended in.
 */
#pragma once

#include "game/app/settings/dzSettingsManager.h"
#include "platform/steam/Storefront.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvtest {

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Replaces the whole file with the bytes, with no newline translation.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A running storefront over a fresh folder and an empty settings manager.
class StorefrontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A storefront that fails to start stops the test in SetUp.
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        dzSettingsManager::resetInstance();
    }
    void TearDown() override
    {
        dzSettingsManager::resetInstance();
        steam::Storefront::shutdown();
    }

    std::filesystem::path stored(const std::string& name) const { return folder.path() / name; }
    steam::RemoteStorage& storage() { return steam::Storefront::get()->remoteStorage(); }

    // Adds the file to the manager and returns it with the load's state.
    dzSettingsFile* add(const std::string& name, bool secure, dzSettingsFile::State* loaded = nullptr)
    {
        // The tests that pass `loaded` read it as soon as add returns.
        dzSettingsManager::getInstance()->addFile(
            name,
            [loaded](dzSettingsFile::State state) {
                if (loaded)
                    *loaded = state;
            },
            secure);
        return dzSettingsManager::getInstance()->getFile(name);
    }

    TempDir folder;
};

} // namespace tvtest
