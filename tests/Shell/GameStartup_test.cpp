// The start-up's own steps: the settings as game variables, and a running quest at exit.
#include "Shell/GameStartup.h"
#include "Shell/Settings.h"
#include "Shell/StartupGameState.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A game state that keeps variables in memory and records what the shut-down asks of it.
class RecordingGameState final : public StartupGameState, public IGameInfo
{
public:
    // The object is its own variable store, so whatever the tested code writes through variables()
    // can be read back from the state directly.
    IGameInfo& variables() override { return *this; }
    std::string getLocalString(const std::string& name, const std::string& defaultValue) override
    {
        // find is used because operator[] would insert an entry on a mere read. A stored empty
        // string is returned as it is, which lets a test tell "cleared" from "never written".
        const auto found = locals.find(name);
        return found == locals.end() ? defaultValue : found->second;
    }
    void setLocalString(const std::string& name, const std::string& value) override { locals[name] = value; }
    // The empty overrides below only make the class concrete. They record nothing, so a call to
    // one of them goes unnoticed by these tests.
    void setModeFromArgument(const std::string&) override {}
    std::string getMode() const override { return ""; }
    void setPremium(bool) override {}
    void setTextSpeed(float) override {}
    void setMoreGames(bool) override {}
    void setScreenSaverMode(bool) override {}
    void load(const std::string&) override {}
    void initLoadProgress() override {}
    bool isFullScreen() override { return false; }
    // Names are kept in call order with duplicates, so comparing with a one-element vector also
    // proves that there was a single call.
    void setShowHistory(const std::string& name) override { history.push_back(name); }
    void save() override {}
    void goToSite() override {}

    std::map<std::string, std::string> locals;
    std::vector<std::string> history;
};

} // namespace

TEST(GameStartup, SettingsBecomeGameVariables)
{
    RecordingGameState state;
    GameSettings settings;
    settings.appName = "Title";
    settings.sitePath = "https://example.com/";
    settings.kuvoType = "k";
    settings.goToSite = true;
    settings.screensaverLogo = true;
    settings.multSkip = 83.0f;
    settings.locale = "Russian";
    settings.loadAtlas = true;
    settings.tvReklama = true;
    settings.bannerPath = "not stored without the banner";
    storeSettingsVariables(settings, "", state);
    // Each default passed to the getters below differs from the expected value, so a variable that
    // was never stored fails its check instead of passing by accident.
    EXPECT_EQ(state.getGlobalString("appName", ""), "Title");
    EXPECT_EQ(state.getGlobalString("SitePath", ""), "https://example.com/");
    EXPECT_TRUE(state.getGlobalBool("kuvo_links", false));
    EXPECT_EQ(state.getGlobalString("kuvo_type", ""), "k");
    EXPECT_TRUE(state.getGlobalBool("GoToSite", false));
    EXPECT_TRUE(state.getGlobalBool("showSSLogo", false));
    EXPECT_FLOAT_EQ(state.getGlobalFloat("mult_skip", 0.0f), 83.0f);
    EXPECT_TRUE(state.getGlobalBool("show_end_mult", false));
    EXPECT_FALSE(state.hasGlobal("bannerPath"));
    // The default here is true, so false can only come from a stored value: the switch is written
    // even when the banner is off, unlike its path.
    EXPECT_FALSE(state.getGlobalBool("showBanner", true));
    EXPECT_EQ(state.getGlobalString("screenbrandingPath", ""), "..\\screenbrandingRussian\\");
    EXPECT_TRUE(state.getGlobalBool("load_atlas", false));
    EXPECT_TRUE(state.getGlobalBool("tvReklama", false));

    // The particle-editing mode forces the sprite sheets off and the caches on.
    settings.showBanner = true;
    // Cleared first so that the change made by the call is visible; the settings object itself is
    // modified, not just the variables.
    settings.saveGfxFileInfo = false;
    // The same state is used again, so load_atlas still holds true from the first call, and
    // settings.loadAtlas is still true as well. Only the mode can turn the variable off.
    storeSettingsVariables(settings, "particles", state);
    EXPECT_FALSE(state.getGlobalBool("load_atlas", true));
    EXPECT_TRUE(settings.saveGfxFileInfo);
    EXPECT_EQ(state.getGlobalString("bannerPath", ""), "not stored without the banner");
}

TEST(GameStartup, RunningQuestIsResetAtExit)
{
    // A row with no history has no flag either, so the checks below branch on history alone.
    struct Case {
        const char* quest;
        const char* history;  // null: none
        const char* flag;
    };
    const Case cases[] = {
        {"Quest2", "SecondQuest", "Quest2IsStarted"},
        {"Quest4", "FourthQuest", "Quest4IsStarted"},
        {"SideQuest", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh state for each row keeps one quest's history and flags from satisfying the
        // checks of the next.
        RecordingGameState state;
        state.setLocalString("QuestName", c.quest);
        if (c.flag)
            state.setGlobalBool(c.flag, true);
        resetRunningQuest(state);
        // The name must be stored as an empty string. If it were left unwritten the old quest name
        // would come back, and if it were removed "absent" would.
        EXPECT_EQ(state.getLocalString("QuestName", "absent"), "") << c.quest;
        if (c.history) {
            EXPECT_EQ(state.history, std::vector<std::string> {c.history}) << c.quest;
            // With true as the default, a flag that was merely erased would fail; it has to be
            // stored as false.
            EXPECT_FALSE(state.getGlobalBool(c.flag, true)) << c.quest;
        } else {
            // A quest without a history entry still has its name cleared, but nothing is added to
            // the history.
            EXPECT_TRUE(state.history.empty()) << c.quest;
        }
    }
    RecordingGameState idle;
    resetRunningQuest(idle);
    EXPECT_EQ(idle.getLocalString("QuestName", "absent"), "absent"); // nothing running: nothing written
}
