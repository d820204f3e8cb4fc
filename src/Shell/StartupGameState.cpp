#include "Shell/StartupGameState.h"

#include "Shell/GameState/GameInfo.h"
#include "Shell/GameState/LeftoverTemporaries.h"
#include "Shell/GameState/StatisticsFiles.h"

namespace {

// The start-up's and shut-down's view of the one game state.
class GameInfoStartupState final : public StartupGameState
{
public:
    IGameInfo& variables() override { return gameInfo; }

    void setModeFromArgument(const std::string& commandLine) override { gameInfo.SetModeFromArgument(commandLine); }
    std::string getMode() const override { return gameInfo.GetMode(); }
    void setPremium(bool premium) override { gameInfo.SetPremiumMode(premium); }
    void setTextSpeed(float speed) override { gameInfo.SetTextSpeed(speed); }
    void setMoreGames(bool shown) override { gameInfo.SetMoreGames(shown); }
    void setScreenSaverMode(bool on) override { gameInfo.SetScreenSaverMode(on); }
    void load(const std::string& userFolder) override
    {
        // Every profile read or made from here on gets its statistics tables.
        static StatisticsFiles statistics;
        statistics.setUserFolder(userFolder);
        gameInfo.setStatistics(&statistics);
        gameInfo.setSaveFolder(userFolder);
        // Before anything reads or writes a player's file: a save killed half-way left its temporary.
        removeLeftoverTemporaries(userFolder);
        gameInfo.Load();
    }
    void initLoadProgress() override { gameInfo.InitLoadProgress(); }
    bool isFullScreen() override { return gameInfo.isFullScreen(); }
    void setShowHistory(const std::string& name) override { gameInfo.SetShowHistory(name); }
    void save() override { gameInfo.Save(); }
    void goToSite() override { gameInfo.GoToSite(); }
};

} // namespace

StartupGameState& startupGameState()
{
    static GameInfoStartupState state;
    return state;
}
