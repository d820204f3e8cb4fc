#include "Shell/StartupGameState.h"

#include "Shell/CommandLine.h"

#include <map>

namespace {

// Stands in for the game state until it arrives: variables in memory, nothing loaded or saved.
class StandInGameState final : public StartupGameState, public IGameInfo
{
public:
    IGameInfo& variables() override { return *this; }

    std::string getLocalString(const std::string& name, const std::string& defaultValue) override
    {
        const auto found = locals.find(name);
        return found == locals.end() ? defaultValue : found->second;
    }
    void setLocalString(const std::string& name, const std::string& value) override { locals[name] = value; }

    void setModeFromArgument(const std::string& commandLine) override { mode = commandLineMode(commandLine); }
    std::string getMode() const override { return mode; }
    void setPremium(bool) override {}
    void setTextSpeed(float) override {}
    void setMoreGames(bool) override {}
    void setScreenSaverMode(bool) override {}
    void load(const std::string&) override {}
    void initLoadProgress() override {}
    bool isFullScreen() override { return getGlobalBool("FullScreen", false); }
    void setShowHistory(const std::string&) override {}
    void save() override {}
    void goToSite() override {}

private:
    std::string mode;
    std::map<std::string, std::string> locals;
};

} // namespace

StartupGameState& startupGameState()
{
    static StandInGameState state;
    return state;
}
