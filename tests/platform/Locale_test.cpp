/*
 * Tests platform::userLanguageCode, which takes the first of LC_ALL, LC_MESSAGES and LANG that is
 * set and not empty. It returns that value's leading two-letter code in lower case, or "en" when
 * nothing usable is set. The fixture clears all three variables before each test and restores them
 * after, so results do not depend on the runner's locale.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the three locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Stores nullopt for an unset variable, so TearDown unsets it rather than setting it
            // empty. Entries follow kNames' order.
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (_saved[i]) {
                setenv(kNames[i], _saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    static constexpr const char* kNames[] = { "LC_ALL", "LC_MESSAGES", "LANG" };

private:
    std::vector<std::optional<std::string>> _saved;
};

} // namespace

TEST_F(LocaleEnvironment, TakesTheFirstSetVariable)
{
    EXPECT_EQ(platform::userLanguageCode(), "en");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::userLanguageCode(), "de");
    setenv("LC_MESSAGES", "fr_FR", 1);
    EXPECT_EQ(platform::userLanguageCode(), "fr");
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(platform::userLanguageCode(), "fr");
    setenv("LC_ALL", "PT_br", 1);
    EXPECT_EQ(platform::userLanguageCode(), "pt");
}

TEST_F(LocaleEnvironment, NeutralOrOddLocalesGiveEnglish)
{
    for (const char* value : { "C", "POSIX", "C.UTF-8", "x", "deu_DE", "1a" }) {
        setenv("LANG", value, 1);
        EXPECT_EQ(platform::userLanguageCode(), "en") << value;
    }
}
