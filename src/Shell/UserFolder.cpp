/*
 * Builds the player's folder path from the distributor text; both stored texts are function-local
 * statics, created empty on first use and changed through the returned references.
 */
#include "Shell/UserFolder.h"

#include "Platform/Folders.h"

std::string& distributorText()
{
    static std::string text;
    return text;
}

std::string& userDataFolderText()
{
    static std::string text;
    return text;
}

std::string GetUserDataFolder()
{
    const char* game = distributorText() == "olvo" ? "Quillmere Dunmarrow Survey/" : "Quillmere Dunmarrow/";
    return Platform::dataHomeFolder() + "Quorvel Entertainment/" + game;
}
