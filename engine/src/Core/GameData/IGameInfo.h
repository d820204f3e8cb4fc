#pragma once
// The engine's side of the game-state object: named game variables in three scopes kept here
// ("global:", "temp:", "const:") and a fourth, the active player's ("local:"), that the game keeps.
// The one object of the game registers itself as the process-wide instance, through which rich
// text reads the variables it shows.
#include <functional>
#include <string>

#include "Core/GameData/DataElem.h"

class TiXmlElement;

class IGameInfo
{
public:
    // Told about every change made through setString, with the full (prefixed) name, so that texts
    // showing the variable can change. The resource manager installs itself here.
    using TextsVariableHandler = std::function<void(const std::string& name, const std::string& value)>;

    IGameInfo();
    virtual ~IGameInfo();
    IGameInfo(const IGameInfo&) = delete;
    IGameInfo& operator=(const IGameInfo&) = delete;

    // The "local:" scope: the active player's variables, kept by the game.
    virtual std::string getLocalString(const std::string& name, const std::string& defaultValue) = 0;
    virtual void setLocalString(const std::string& name, const std::string& value) = 0;

    // The most recently constructed game-info object still alive (when it goes, the one made before
    // it is the instance again); null when there is none.
    static IGameInfo* instance();
    static void setTextsVariableHandler(TextsVariableHandler handler);

    // Globals. Getters return the default for an absent name and never create it.
    int getGlobalInt(const std::string& name, int defaultValue) const;
    void setGlobalInt(const std::string& name, int value);
    float getGlobalFloat(const std::string& name, float defaultValue) const;
    void setGlobalFloat(const std::string& name, float value);
    bool getGlobalBool(const std::string& name, bool defaultValue) const;
    void setGlobalBool(const std::string& name, bool value);
    std::string getGlobalString(const std::string& name, const std::string& defaultValue) const;
    void setGlobalString(const std::string& name, const std::string& value);
    bool hasGlobal(const std::string& name) const;

    // A name with a scope prefix; a name without a known prefix is a temporary.
    std::string getString(const std::string& scopedName, const std::string& defaultValue);
    void setString(const std::string& scopedName, const std::string& value);

    // The globals as child "DataElem" elements (with "name") of the given element. Loading
    // replaces every global.
    void loadGlobals(const TiXmlElement* element);
    void saveGlobals(TiXmlElement* element) const;

    const DataElemMap& getGlobals() const { return globals; }
    const DataElemMap& getTemporaries() const { return temporaries; }

protected:
    DataElemMap globals;
    DataElemMap temporaries;
    DataElemMap constants;  // filled by the game; the engine only reads it

private:
    IGameInfo* earlier;     // the live object made before this one (instance() when this one goes)
};
