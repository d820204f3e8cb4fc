/*
 * Checks which folders the platform layer picks for user data and for the registry, and that
 * asking for a path also creates it. The fixture redirects the environment before each folder test
 * and puts it back afterwards, because these variables belong to the whole process and would leak
 * into later tests.
 */
#include "Platform/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Points HOME and the XDG variables at a temporary folder for one test.
class FoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("qd-folders-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string because setenv below may invalidate getenv's pointer; nullopt
            // marks a variable that was unset, so TearDown unsets it rather than leaving it empty.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", (root / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(FoldersTest, DefaultsUnderHomeAreCreated)
{
    const std::string data = Platform::userDataFolder();
    EXPECT_EQ(data, (root / "home/.local/share/Quorvel Entertainment/Quillmere Dunmarrow/").string());
    // SetUp made only "home", so the call itself must have created the whole chain below it.
    EXPECT_TRUE(fs::is_directory(data));
    const std::string config = Platform::registryFolder();
    EXPECT_EQ(config, (root / "home/.config/Quorvel Entertainment/Quillmere Dunmarrow/").string());
    EXPECT_TRUE(fs::is_directory(config));
}

TEST_F(FoldersTest, XdgVariablesWinWhenAbsolute)
{
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relative/config", 1); // not absolute: ignored
    EXPECT_EQ(Platform::userDataFolder(), (root / "data/Quorvel Entertainment/Quillmere Dunmarrow/").string());
    EXPECT_EQ(Platform::registryFolder(), (root / "home/.config/Quorvel Entertainment/Quillmere Dunmarrow/").string());
}

TEST(Folders, OperatingSystemIsNamed)
{
    // rfind from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(Platform::operatingSystemDescription().rfind("Linux ", 0), 0u);
}

} // namespace
