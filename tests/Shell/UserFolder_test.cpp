#include "Shell/UserFolder.h"

#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(UserFolder, SurveyBuildHasAFolderOfItsOwn) {
    filetest::TempFolder temp("qd-user-folder");
    ASSERT_FALSE(temp.path().empty());
    // A data home that does not exist yet: asking for the folder must not make it.
    const std::string home = (temp.path() / "data").string();
    filetest::ScopedVariable dataHome("XDG_DATA_HOME", home.c_str());
    struct Case {
        const char* distributor;
        const char* folder;
    };
    const Case cases[] = {
        {"quorvel", "/Quorvel Entertainment/Quillmere Dunmarrow/"},
        {"", "/Quorvel Entertainment/Quillmere Dunmarrow/"},
        {"OLVO", "/Quorvel Entertainment/Quillmere Dunmarrow/"},
        {"olvo", "/Quorvel Entertainment/Quillmere Dunmarrow Survey/"},
    };
    const std::string savedDistributor = distributorText();
    for (const Case& c : cases) {
        distributorText() = c.distributor;
        EXPECT_EQ(GetUserDataFolder(), home + c.folder) << c.distributor;
    }
    distributorText() = savedDistributor;
    // Asking does not make the folder: the start-up does.
    EXPECT_FALSE(std::filesystem::exists(home));
}
