#pragma once
// A small cut-out cartoon inside the screen's frame picture: the layers of "mults.xml" moved every
// frame by the scene script "mult.lua", drawn in a 500 × 340 window at (150, 28), then the frame
// picture "#MultBackground" over them and the caption of the current scene.
//
//   <LayeredAnimation name="mult"/>
//
// It stays inert until its first "Upload", which reads the scene file, publishes the layers to
// Lua, runs the script, starts the player (stopped) and calls the script's "AnimationInit" and
// "AnimationReset". Commands: "Upload" (the first only), "Play", "Stop", "Reset" (the script's
// "AnimationReset"), "Release" (nothing: resources follow the layers' visibility). Query:
// "GetCurrentScene" answers "SceneNumber" with the scene number.
//
// Before the first "Upload" the commands find no player and are ignored, and only what all
// layered animations share is drawn: the frame picture (once any of them has started) and the
// caption of the current scene.
#include "GUI/Widget.h"

#include <memory>
#include <string>

class LayerSet;
class LayeredAnimationPlayer;
class LayeredAnimationScript;
struct lua_State;

namespace GUI {

class LayeredAnimation : public Widget
{
public:
    static constexpr const char* kSceneFile = "mults.xml";
    static constexpr const char* kScriptFile = "mult.lua";

    LayeredAnimation(const std::string& name, const TiXmlElement* element);
    ~LayeredAnimation() override;

    void Draw() override;
    void Update(float dt) override {}
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // The classes "LayerSet", "AnimLayer", "LayerObject" and the functions "SetAlpha",
    // "SetIdTextScene", "SetSpeed" (part of the engine's script interface).
    static void RegisterLuaApi(lua_State* L);

    bool isInitialised() const { return initialised; }
    // Null before the first "Upload".
    LayerSet* getLayerSet() const { return set.get(); }
    LayeredAnimationPlayer* getPlayer() const;

private:
    void firstStart();
    void drawCaption();

    std::shared_ptr<LayerSet> set;
    std::shared_ptr<LayeredAnimationScript> script;
    LayeredAnimationPlayer* player = nullptr; // the controller manager's
    std::weak_ptr<void> playerLife;
    bool initialised = false;
    std::string missingCaption; // logged once, not every frame
};

} // namespace GUI
