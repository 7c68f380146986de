#include "platform/steam/Storefront.h"

#include <gtest/gtest.h>

TEST(Storefront, CountryComesFromTheLocaleTerritory)
{
    EXPECT_EQ(steam::countryFromLocale("de_DE.UTF-8"), "DE");
    EXPECT_EQ(steam::countryFromLocale("en_gb"), "GB");
    EXPECT_EQ(steam::countryFromLocale("sr_RS@latin"), "RS");
    for (const char* locale :
        { "C", "POSIX", "en", "en_", "en_G", "en_GBR", "xx_1A", "", "de_\xc3\x9c\xc3\x9c" }) {
        EXPECT_EQ(steam::countryFromLocale(locale), "") << locale;
    }
}

TEST(Storefront, LanguageNamesOfTheLocaleCodes)
{
    EXPECT_EQ(steam::storefrontLanguageName("de"), "german");
    EXPECT_EQ(steam::storefrontLanguageName("ru"), "russian");
    EXPECT_EQ(steam::storefrontLanguageName("ja"), "english");
}

TEST(Storefront, RunsOverAFolderUntilShutDown)
{
    EXPECT_FALSE(steam::Storefront::init(""));
    EXPECT_EQ(steam::Storefront::get(), nullptr);
}
