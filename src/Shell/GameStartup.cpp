/*
 * Carries one run of the game from the command line to shut-down. RunGame reads the settings in
 * two passes: the early ones decide the language and working folders, the late ones follow once
 * the log is open and the saved game is loaded. What it gathers then reaches the game by two ways,
 * as global variables through storeSettingsVariables and as fields of the application set before
 * its start. A failed step returns before the application is built, so ShutDownGame and its save
 * run only after a main loop. The order of the steps matters nearly everywhere, because later ones
 * use folders, files and values that earlier ones put in place.
 */
#include "Shell/GameStartup.h"

#include "Core/Files/FileUtils.h"
#include "Core/Screens/Cursor.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Lua/ScriptLimits.h"
#include "Platform/CrashHandler.h"
#include "Platform/WindowUtilities.h"
#include "Shell/CommandLine.h"
#include "Shell/MyApplication.h"
#include "Shell/GraphicsCheck.h"
#include "Shell/SavedGameTemplate.h"
#include "Shell/Splash/SplashesWidget.h"
#include "Shell/Settings.h"
#include "Shell/StartupGameState.h"
#include "Shell/UserFolder.h"

#include <cstdio>

const char* const kSingleInstanceName = "QuillmereAddon-3ED026B7-84BC-4799-97D1-B50FA53F8393";
const char* const kWindowClassName = "QuillmereDunmarrowWindowClass";
const char* const kRegistryKey = "Software\\Quorvel Entertainment\\Quillmere Dunmarrow";

namespace {

// A set-up failure the player must see: on the terminal and in an error box (a log line when
// boxes are off), then a clean exit.
int startupError(const std::string& text)
{
    std::fprintf(stderr, "Error! %s\n", text.c_str());
    showErrorBox("Error!", text);
    // RunGame returns this value directly, so a failed set-up gives the same exit code as a normal
    // run.
    return 0;
}

std::string missingAttributeText(const SettingsFile& file, const std::string& name)
{
    return file.fileName() + " lacks the required attribute \"" + name + "\"";
}

// The template is installed before the log opens, so RunGame holds the result and its report and
// hands them over here afterwards.
void logTemplateResult(TemplateResult result, const TemplateReport& report)
{
    Core::Log& log = Core::Log::instance();
    switch (result) {
    case TemplateResult::Copied: log.write("Saved game created from the template"); break;
    case TemplateResult::Kept: break;
    case TemplateResult::Replaced:
        log.write("Saved game replaced by the template of a new version; the old one is kept as " + report.keptAs,
                  "Blue");
        break;
    case TemplateResult::KeptAside:
        logError("Saved game", "The saved game is unreadable (" + report.problem + "); it is kept as "
                                   + report.keptAs + " and a new game starts");
        break;
    case TemplateResult::Failed:
        // The reason is optional here: with an empty problem text the message ends without the
        // colon.
        logError("GameInfo", "The saved-game template could not be copied"
                                 + (report.problem.empty() ? std::string() : ": " + report.problem));
        break;
    case TemplateResult::NoTemplate: break; // logged where it was found
    }
}

} // namespace

// The settings are taken by non-const reference because the particle mode changes two of them, and
// RunGame reads one of those again after this call.
void storeSettingsVariables(GameSettings& settings, const std::string& mode, IGameInfo& variables)
{
    variables.setGlobalString("appName", settings.appName);
    variables.setGlobalString("SitePath", settings.sitePath);
    variables.setGlobalBool("kuvo_links", settings.kuvoLinks);
    variables.setGlobalString("kuvo_type", settings.kuvoType);
    variables.setGlobalBool("GoToSite", settings.goToSite);
    variables.setGlobalBool("showSSLogo", settings.screensaverLogo);
    variables.setGlobalFloat("mult_skip", settings.multSkip);
    variables.setGlobalBool("show_end_mult", settings.showEndMult);
    // Without a banner the path variable is not written at all, so readers should look at
    // "showBanner" first.
    if (settings.showBanner)
        variables.setGlobalString("bannerPath", settings.bannerPath);
    variables.setGlobalBool("showBanner", settings.showBanner);

    // The particle-editing mode works on single files with the caches on.
    if (mode == "particles") {
        // This has to come before "load_atlas" is stored below. The second switch is not stored as
        // a variable here; it reaches the application as saveCaches in RunGame.
        settings.loadAtlas = false;
        settings.saveGfxFileInfo = true;
    }
    variables.setGlobalString("screenbrandingPath", screenbrandingPath(settings.locale));
    variables.setGlobalBool("load_atlas", settings.loadAtlas);
    variables.setGlobalBool("tvReklama", settings.tvReklama);
    variables.setGlobalString("devDataFolder", settings.devDataFolder);
}

std::string screenbrandingPath(const std::string& locale)
{
    // The trailing separator lets a file name be appended directly.
    return std::string("..\\screenbranding") + (locale == "Russian" ? "Russian" : "") + "\\";
}

int RunGame(const CommandLine& commandLine, StartupGameState& state)
{
    IGameInfo& variables = state.variables();
    // The running copy is found by its lock; the title is not needed for that here.
    (void)variables.getGlobalString("appName", "");
    // Tested before the settings, the saved game or the log are touched, so a second copy leaves
    // the files of the running one alone.
    if (Platform::isAnotherInstanceRunning(kSingleInstanceName))
        return 0;

    // The mode must be known by the time storeSettingsVariables asks for it.
    state.setModeFromArgument(commandLine.text);

    SettingsFile file;
    switch (file.open("")) {
    case SettingsFile::Status::Missing: return 0; // nothing to go on with, and no log yet
    case SettingsFile::Status::Malformed:
        return startupError(file.fileName() + " is not well-formed XML"
                            + (file.problem().empty() ? std::string() : ": " + file.problem()));
    case SettingsFile::Status::Ok: break;
    }
    GameSettings settings;
    std::string missing;
    // On failure the reader leaves the attribute's name in missing, which goes into the error
    // text.
    if (!file.readEarly(settings, missing))
        return startupError(missingAttributeText(file, missing));
    distributorText() = settings.bversion;
    if (!settings.languageFolder.empty())
        Core::LocaleSettings::setLanguageFolder(settings.languageFolder);

    // Must precede the reads of "GameInfo.xml" below, whose relative name depends on the working
    // folder. A failure does not stop the game: the warning waits in the list until the log is
    // open.
    if (!settings.path.empty() && !Core::setCurrentDirectory(settings.path))
        settings.warnings.push_back("Cannot make \"" + settings.path + "\" the working folder");

    const SavedGameVersion shipped = readSavedGameVersion("GameInfo.xml");
    const std::string userFolder = GetUserDataFolder();
    userDataFolderText() = userFolder;
    // The crash report, the saved game and the log all go into this folder, so it is made first.
    // File names are appended to userFolder as it stands, so it has to end with a separator.
    Core::createDirectories(userFolder);
    Platform::setCrashReportTargets(userFolder + "log.htm", userFolder + "CRASHDUMP");
    TemplateReport templateReport;
    // Has to run before state.load, which reads from the same folder. Its outcome is kept until
    // the log can take it.
    const TemplateResult templateResult =
        installSavedGameTemplate("GameInfo.xml", userFolder + "GameInfo.xml", &templateReport);

    Core::Log& log = Core::Log::instance();
    log.open(userFolder + "log.htm", settings.clearLog);
    log.write("Revision: " + shipped.revision, "BLUE");
    // The first point at which the warnings collected so far can be written.
    for (const std::string& warning : settings.warnings)
        logError("Settings", warning);
    logTemplateResult(templateResult, templateReport);
    Core::createDirectories(userFolder + "Log");
    Core::createDirectories(userFolder + "Log/CommonLog");

    Core::LocaleSettings::language = settings.locale;
    // The script limits are set before the application is built and started.
    Lua::SetInstructionBound(settings.scriptMillionInstructions);
    Lua::SetMemoryCap(settings.scriptMemoryMiB);
    state.setPremium(settings.premium);
    state.load(userFolder);
    if (!file.readLate(settings, missing))
        return startupError(missingAttributeText(file, missing));
    // Comes after state.load, so where a saved variable and a setting share a name, the setting's
    // value stays.
    storeSettingsVariables(settings, state.getMode(), variables);
    state.initLoadProgress();
    bool fullScreen = state.isFullScreen();
    Core::LocaleSettings::setCodepage(settings.codepage);
    Core::LocaleSettings::setIgnoreSpaces(settings.ignoreSpaces);
    state.setTextSpeed(settings.textSpeed);

    // An empty scene means an ordinary start. Otherwise the screensaver overrides the saved window
    // mode and the configured number of splashes, so this must stand after isFullScreen and before
    // both values are used.
    const std::string scene = screensaverScene(commandLine.arguments);
    if (!scene.empty()) {
        variables.setGlobalString("ScreensaverMode", scene);
        fullScreen = true;
        state.setScreenSaverMode(true);
        settings.numOfSplashes = 0;
    }
    variables.setGlobalBool("ScreensaverFromGame", false);
    state.setMoreGames(settings.moreButton);

    // Leaving here skips ShutDownGame, so nothing is saved on this path.
    if (!CheckDirectXVersion(openGLFileVersions()))
        return 0;

    Core::cursorOffset = IPoint(-15, 11);
    // The fields below are filled between construction and Start, so that the start already finds
    // them.
    MyApplication application(fullScreen);
    application.settingsRegistryKey = kRegistryKey;
    // The engine's names: applicationName is the window's title, windowName its class.
    application.applicationName = variables.getGlobalString("appName", settings.appName);
    application.windowName = kWindowClassName;
    application.screenWidth = 800;
    application.screenHeight = 600;
    // The native-resolution switch: full screen may take a mode of another aspect than the desktop.
    application.ignoreDesktopAspect = settings.forceNativeResolution;
    // Carries the cache switch as storeSettingsVariables left it, which in particle mode is on
    // whatever the settings file says.
    application.saveCaches = settings.saveGfxFileInfo;
    SplashesWidget::splashCount = settings.numOfSplashes;

    application.Start(settings.loadStream);
    application.showDebugInfo = true;
    application.setMaxFps(1000);
    application.Run();
    ShutDownGame(application, state);
    return 0;
}

void resetRunningQuest(StartupGameState& state)
{
    IGameInfo& variables = state.variables();
    const std::string quest = variables.getLocalString("QuestName", "");
    if (quest.empty())
        return;
    struct QuestFlags
    {
        const char* quest;
        const char* history;
        const char* startedFlag;
    };
    // Each row ties a quest's name to its history entry and its global started flag.
    static const QuestFlags kQuests[] = {
        {"Quest1", "FirstQuest", "Quest1IsStarted"},
        {"Quest2", "SecondQuest", "Quest2IsStarted"},
        {"Quest3", "ThirdQuest", "Quest3IsStarted"},
        {"Quest4", "FourthQuest", "Quest4IsStarted"},
    };
    // For "Quest2" this shows "SecondQuest" and clears "Quest2IsStarted". A name outside the table
    // matches no row, and only "QuestName" is emptied below.
    for (const QuestFlags& flags : kQuests) {
        if (quest == flags.quest) {
            state.setShowHistory(flags.history);
            variables.setGlobalBool(flags.startedFlag, false);
        }
    }
    variables.setLocalString("QuestName", "");
}

void ShutDownGame(MyApplication& application, StartupGameState& state)
{
    application.OnExit();
    resetRunningQuest(state);
    // Saved after the quest reset, so the cleared flags reach the file, and before the engine
    // shuts down.
    state.save();
    state.goToSite();
    application.Shutdown();
}
