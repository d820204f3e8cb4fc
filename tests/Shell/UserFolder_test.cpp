#include "Shell/UserFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(UserFolder, SurveyBuildHasAFolderOfItsOwn) {
    setenv("XDG_DATA_HOME", "/tmp/qd-user-folder-test", 1);
    struct Case {
        const char* distributor;
        const char* folder;
    };
    const Case cases[] = {
        {"quorvel", "/tmp/qd-user-folder-test/Quorvel Entertainment/Quillmere Dunmarrow/"},
        {"", "/tmp/qd-user-folder-test/Quorvel Entertainment/Quillmere Dunmarrow/"},
        {"OLVO", "/tmp/qd-user-folder-test/Quorvel Entertainment/Quillmere Dunmarrow/"},
        {"olvo", "/tmp/qd-user-folder-test/Quorvel Entertainment/Quillmere Dunmarrow Survey/"},
    };
    for (const Case& c : cases) {
        distributorText() = c.distributor;
        EXPECT_EQ(GetUserDataFolder(), c.folder) << c.distributor;
    }
    distributorText().clear();
    // Asking does not make the folder: the start-up does.
    EXPECT_FALSE(std::filesystem::exists("/tmp/qd-user-folder-test"));
}
