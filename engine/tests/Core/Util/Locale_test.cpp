/*
 * Checks how the language folder is chosen: from an explicit name, or from the locale environment
 * variables when the name is empty. Both the settings and the environment are shared by the whole
 * process, so the fixture saves the variables, clears them and resets the settings before a test,
 * then puts the variables back afterwards. A test therefore sets just the variables it needs, and
 * must do so before the call that reads them.
 */
#include "Core/Util/LocaleSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was not set, which TearDown must unset again rather
            // than set to an empty string.
            saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        startClean();
    }
    // No locale variables and default settings.
    static void startClean()
    {
        for (const char* name : kVariables)
            unsetenv(name);
        Core::LocaleSettings::reset();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        Core::LocaleSettings::reset();
    }

    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(LocaleTest, DefaultsBeforeAnythingIsSet)
{
    EXPECT_EQ(Core::LocaleSettings::language, "English");
    EXPECT_FALSE(Core::LocaleSettings::getIgnoreSpaces());
    EXPECT_EQ(Core::LocaleSettings::getCodepage(), 0);
    EXPECT_FALSE(Core::LocaleSettings::hasLanguageFolder());
    EXPECT_EQ(Core::LocaleSettings::getLanguageFolder(), "");
}

TEST_F(LocaleTest, ExplicitFolderIsKept)
{
    setenv("LANG", "ru_RU.UTF-8", 1);
    Core::LocaleSettings::setLanguageFolder("de/");
    EXPECT_TRUE(Core::LocaleSettings::hasLanguageFolder());
    EXPECT_EQ(Core::LocaleSettings::getLanguageFolder(), "de/");
}

TEST_F(LocaleTest, EmptyFolderTakesTheUserInterfaceLanguage)
{
    struct Case
    {
        const char* variable;
        const char* value;
        const char* folder;
    };
    const Case cases[] = {
        {"LANG", "ru_RU.UTF-8", "ru/"},     {"LANG", "de_DE", "de/"},      {"LANG", "pt_BR.UTF-8", "pt/"},
        {"LANG", "nb_NO.UTF-8", "no/"},     {"LC_MESSAGES", "fr_FR", "fr/"}, {"LC_ALL", "uk_UA.UTF-8", "uk/"},
        {"LANG", "en_US.UTF-8", ""},        {"LANG", "is_IS.UTF-8", ""},   {"LANG", "C", ""},
        {"LANG", "", ""},
    };
    for (const Case& c : cases) {
        // Without a fresh start the rows would affect each other: LC_ALL from the uk_UA row would
        // override LANG in the rows below, and an English row would keep the folder found before
        // it.
        startClean();
        setenv(c.variable, c.value, 1);
        Core::LocaleSettings::setLanguageFolder("");
        // The folder counts as set even when the language has none and the text is empty.
        EXPECT_TRUE(Core::LocaleSettings::hasLanguageFolder()) << c.value;
        EXPECT_EQ(Core::LocaleSettings::getLanguageFolder(), c.folder) << c.variable << "=" << c.value;
    }
}

TEST_F(LocaleTest, LcAllOverridesLcMessagesOverridesLang)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    // LC_MESSAGES wins over LANG here, giving 12 for French; adding LC_ALL then gives 25 for
    // Russian.
    EXPECT_EQ(Core::LocaleSettings::userInterfaceLanguage(), 12);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Core::LocaleSettings::userInterfaceLanguage(), 25);
}

TEST_F(LocaleTest, EnglishSystemKeepsAnEarlierFolder)
{
    Core::LocaleSettings::setLanguageFolder("pl/");
    setenv("LANG", "en_GB.UTF-8", 1);
    // English yields no folder of its own, so the empty request leaves pl/ in place instead of
    // clearing it.
    Core::LocaleSettings::setLanguageFolder("");
    EXPECT_EQ(Core::LocaleSettings::getLanguageFolder(), "pl/");
}

TEST_F(LocaleTest, WindowsLanguageIdsMapToFolders)
{
    // The low ten bits of a Windows language id are the primary language: 0x0419 & 0x3FF is 0x19,
    // or 25, the same id ru_RU gives above.
    EXPECT_EQ(Core::LocaleSettings::folderForPrimaryLanguage(0x0419 & 0x3FF), "ru/");
    EXPECT_EQ(Core::LocaleSettings::folderForPrimaryLanguage(9), "");
    EXPECT_EQ(Core::LocaleSettings::folderForPrimaryLanguage(36), "sl/");
    EXPECT_EQ(Core::LocaleSettings::folderForPrimaryLanguage(15), ""); // Icelandic
}

TEST_F(LocaleTest, SettersStoreValues)
{
    Core::LocaleSettings::setCodepage(1251);
    Core::LocaleSettings::setIgnoreSpaces(true);
    Core::LocaleSettings::language = "Russian";
    EXPECT_EQ(Core::LocaleSettings::getCodepage(), 1251);
    EXPECT_TRUE(Core::LocaleSettings::getIgnoreSpaces());
    EXPECT_EQ(Core::LocaleSettings::language, "Russian");
}

} // namespace
