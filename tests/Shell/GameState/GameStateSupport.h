#pragma once
// A game state whose saved game lives in a temporary folder, with the log captured there too.
#include "Shell/GameState/GameInfo.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace gamestate {

class GameStateTest : public ::testing::Test
{
protected:
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};

    std::unique_ptr<GameInfo> makeGameInfo() const
    {
        auto info = std::make_unique<GameInfo>();
        info->setSaveFolder(folder.path().string() + "/");
        return info;
    }
    std::filesystem::path savePath() const { return folder.path() / "GameInfo.xml"; }
};

} // namespace gamestate
