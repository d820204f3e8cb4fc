#pragma once
// The shell's "open" for the bonus screens: web addresses and files or folders of the data folder.
// Every request is checked here and refused with a log line unless it is a plain http(s) address,
// or a path that stays inside the data folder and names a folder or a file of a known picture,
// sound, film or document type that is not executable; what passes reaches launch() as one address. The game opens through the platform; tests put
// a recording opener in its place, so nothing is ever started by them.
#include <string>

class LinkOpener
{
public:
    virtual ~LinkOpener() = default;

    // An "http://" or "https://" address; false when refused or not started.
    bool openWebLink(const std::string& address);
    // A path relative to the data folder ('\' counts as '/'), opened as a "file://" address.
    bool openDataPath(const std::string& path);

    // The "file://" address of the path when it may be opened, else "" with why in reason.
    static std::string dataPathAddress(const std::string& path, const std::string& dataFolder, std::string& reason);

protected:
    // Hands the checked address to whatever opens it.
    virtual bool launch(const std::string& address) = 0;
    // The folder paths are resolved against (the working folder in the game).
    virtual std::string dataFolder() const;
};

// The opener the bonus screens use: the platform's until setLinkOpener replaces it (null puts the
// platform's back).
LinkOpener& linkOpener();
void setLinkOpener(LinkOpener* opener);
