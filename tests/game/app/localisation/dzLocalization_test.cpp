/*
 * Tests dzLocalization, a singleton that maps text keys to the chosen language, using small JSON
 * tables written into a temporary resource folder that becomes the only search path. setLanguage
 * takes a storefront language name such as "german" or a code such as "de". It loads
 * languages/language_<code>.json and stores the code under "language" in "defaults.sav". getText
 * falls back to English and then to the key itself. Each test starts from a reset instance, and
 * the free helpers utf8ToUpper and parseLanguageData are also checked on their own.
 */
#include "game/app/localisation/dzLocalization.h"

#include "engine/foundation/io/FileUtils.h"
#include "tests/game/app/settings/SettingsTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Language tables in a temporary resource folder and a "defaults.sav".
class LocalizationTest : public tvtest::StorefrontTest {
protected:
    void SetUp() override
    {
        tvtest::StorefrontTest::SetUp();
        resources.write("languages/language_en.json",
            R"({"English":"English","German":"German","play":"Play","only_en":"English only","empty":""})");
        // German holds a number and a boolean, which getText must turn into text.
        resources.write("languages/language_de.json",
            R"({"English":"Englisch","German":"Deutsch","play":"Spielen","count":3,"yes":true,"empty":""})");
        resources.write("languages/language_fr.json", R"({"play":"Jouer"})");
        // A language name in multi-byte UTF-8, used to check that upper-casing works past ASCII.
        resources.write("languages/language_ru.json",
            "{\"Russian\":\"\xd1\x80\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9\"}");
        // A list where a text belongs makes this file unloadable.
        resources.write("languages/language_es.json", R"({"play":["not","a","text"]})");
        files = engine::FileUtils::getInstance();
        savedPaths = files->getSearchPaths();
        // Only the temporary folder is searched, so no real language file can be found by mistake.
        files->setSearchPaths({ resources.str() });
        dzLocalization::resetInstance();
        // setLanguage stores the chosen code here, and the tests read it back.
        defaults = add("defaults.sav", false);
    }
    void TearDown() override
    {
        files->setSearchPaths(savedPaths);
        dzLocalization::resetInstance();
        tvtest::StorefrontTest::TearDown();
    }

    dzLocalization* texts() { return dzLocalization::getInstance(); }

    tvtest::TempDir resources;
    engine::FileUtils* files = nullptr;
    std::vector<std::string> savedPaths;
    dzSettingsFile* defaults = nullptr;
};

} // namespace

TEST_F(LocalizationTest, EveryLookupGivesTheKeyBeforeALanguageIsSet)
{
    EXPECT_EQ(texts()->getText("play"), "play");
    EXPECT_EQ(texts()->getLanguageCode(), "en");
}

TEST_F(LocalizationTest, StorefrontNameOrCodeChoosesLoadsAndStoresTheLanguage)
{
    ASSERT_TRUE(texts()->setLanguage("german"));
    EXPECT_EQ(texts()->getLanguageCode(), "de");
    EXPECT_EQ(texts()->getText("play"), "Spielen");
    EXPECT_EQ(texts()->getText("count"), "3");
    EXPECT_EQ(texts()->getText("yes"), "true");
    EXPECT_EQ(tvtest::readBytes(stored("defaults.sav")), "{\"language\":\"de\"}\n");

    ASSERT_TRUE(texts()->setLanguage("fr"));
    EXPECT_EQ(texts()->getText("play"), "Jouer");
    EXPECT_EQ(defaults->getString("language", ""), "fr");
}

TEST_F(LocalizationTest, UnknownLanguagesGiveEnglish)
{
    // Names match only as written in lower case, so "German" is unknown, and so is the empty
    // string.
    for (const char* asked : { "xx", "klingon", "German", "" }) {
        dzLocalization::resetInstance();
        // Storing "de" first makes the "en" written by setLanguage visible.
        defaults->setString("language", "de", false);
        ASSERT_TRUE(texts()->setLanguage(asked)) << asked;
        EXPECT_EQ(texts()->getLanguageCode(), "en") << asked;
        EXPECT_EQ(texts()->getText("play"), "Play") << asked;
        EXPECT_EQ(defaults->getString("language", ""), "en") << asked;
    }
}

TEST_F(LocalizationTest, TheStoredLanguageIsNotLoadedTwice)
{
    ASSERT_TRUE(texts()->setLanguage("de"));
    // The file changes on disk and the cache is purged, so a reload would read "changed". Because
    // "german" resolves to the "de" already loaded, the old text stays.
    resources.write("languages/language_de.json", R"({"play":"changed"})");
    files->purgeCachedEntries();
    ASSERT_TRUE(texts()->setLanguage("german"));
    EXPECT_EQ(texts()->getText("play"), "Spielen");
}

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishThenToTheKey)
{
    ASSERT_TRUE(texts()->setLanguage("de"));
    ASSERT_TRUE(texts()->setLanguage("fr"));
    // German texts do not linger after the switch: English stands in.
    EXPECT_EQ(texts()->getText("German"), "German");
    EXPECT_EQ(texts()->getText("only_en"), "English only");
    // "empty" is "" in English as well, so an empty text counts as missing and the key itself
    // comes back.
    EXPECT_EQ(texts()->getText("empty"), "empty");
    EXPECT_EQ(texts()->getText("nowhere"), "nowhere");
}

TEST_F(LocalizationTest, LanguageThatCannotBeLoadedLeavesTheCurrentOneInPlace)
{
    ASSERT_TRUE(texts()->setLanguage("de"));
    tvtest::LogCapture log;
    // Spanish has a list where a text belongs; Russian's file goes missing.
    EXPECT_FALSE(texts()->setLanguage("es"));
    std::filesystem::remove(resources.path() / "languages/language_ru.json");
    files->purgeCachedEntries();
    EXPECT_FALSE(texts()->setLanguage("russian"));
    EXPECT_EQ(texts()->getLanguageCode(), "de");
    EXPECT_EQ(texts()->getText("play"), "Spielen");
    EXPECT_EQ(defaults->getString("language", ""), "de");
    // Each of the two refused languages logs once.
    EXPECT_EQ(log.count("cannot load the language"), 2);
}

TEST_F(LocalizationTest, EnglishStandsInWhenTheFirstLanguageCannotBeRead)
{
    std::filesystem::remove(resources.path() / "languages/language_de.json");
    files->purgeCachedEntries();
    tvtest::LogCapture log;
    EXPECT_FALSE(texts()->setLanguage("german"));
    EXPECT_EQ(texts()->getLanguageCode(), "en");
    EXPECT_EQ(texts()->getText("play"), "Play");
    // The display name is the upper-cased English name from the fallback table.
    EXPECT_EQ(texts()->getLanguageDisplayName(), "ENGLISH");
    EXPECT_EQ(log.count("no English texts"), 0);
}

TEST_F(LocalizationTest, DisplayNamesAreUpperCasedAsUtf8)
{
    ASSERT_TRUE(texts()->setLanguage("de"));
    EXPECT_EQ(texts()->getLanguageDisplayName(), "DEUTSCH");
    ASSERT_TRUE(texts()->setLanguage("ru"));
    EXPECT_EQ(texts()->getLanguageDisplayName(), "\xd0\xa0\xd0\xa3\xd0\xa1\xd0\xa1\xd0\x9a\xd0\x98\xd0\x99");
}

TEST(Utf8ToUpper, MapsLettersAndKeepsEverythingElse)
{
    EXPECT_EQ(utf8ToUpper("abc xyz 09"), "ABC XYZ 09");
    EXPECT_EQ(utf8ToUpper("\xc3\xa9t\xc3\xa9 \xc3\xb1"), "\xc3\x89T\xc3\x89 \xc3\x91"); // été ñ
    EXPECT_EQ(utf8ToUpper("\xc3\x9f\xc3\xb7\xc3\xbf"), "\xc3\x9f\xc3\xb7\xc3\xbf"); // ß ÷ ÿ stay
    EXPECT_EQ(utf8ToUpper("\xd1\x91\xd0\xb0"), "\xd0\x81\xd0\x90"); // ёа
    EXPECT_EQ(utf8ToUpper("\xe2\x82\xac\xff\xc3"), "\xe2\x82\xac\xff\xc3"); // €, bad bytes
}

TEST(LanguageData, ParsesTextsNumbersAndBooleansAndRefusesContainers)
{
    // The table starts with an entry, which shows that parsing adds to it rather than replacing
    // it.
    dzTextTable table { { "kept", "old" } };
    EXPECT_TRUE(parseLanguageData(R"({"a":"A","n":12,"r":1.5,"t":false})", table));
    EXPECT_EQ(table.at("a"), "A");
    // Numbers and booleans are stored as their JSON text: 12 becomes "12" and false becomes
    // "false".
    EXPECT_EQ(table.at("n"), "12");
    EXPECT_EQ(table.at("t"), "false");
    EXPECT_EQ(table.at("kept"), "old");

    tvtest::LogCapture log;
    const dzTextTable before = table;
    // "B" comes before the nested object, yet it is not added: a refused document leaves the table
    // exactly as it was.
    EXPECT_FALSE(parseLanguageData(R"({"b":"B","c":{"x":1}})", table));
    EXPECT_FALSE(parseLanguageData("[\"a\"]", table));
    EXPECT_FALSE(parseLanguageData("", table));
    EXPECT_EQ(table, before);
}
