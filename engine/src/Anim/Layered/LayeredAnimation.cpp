/*
 * Starts a layered animation on its first "Upload" and afterwards passes commands to its player.
 * The widget holds the layer set and the script; the player gets only weak links to them and
 * belongs to the controller manager. Playing therefore runs through the manager's updates, not
 * this widget's, which only draws the layers, the shared frame picture over them and the caption
 * last.
 */
#include "Anim/Layered/LayeredAnimation.h"

#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LayeredAnimationPlayer.h"
#include "Anim/Layered/LayeredAnimationScript.h"
#include "Anim/Layered/LayeredAnimationState.h"
#include "Core/App/ControllerManager.h"
#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Lua/LuaHost.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Xml/TinyXml.h"

#include <mutex>

namespace GUI {

namespace {

// The cartoon's window on the screen, in logical units.
constexpr int kViewX = 150;
constexpr int kViewY = 28;
constexpr int kViewWidth = 500;
constexpr int kViewHeight = 340;

} // namespace

LayeredAnimation::LayeredAnimation(const std::string& widgetName, const TiXmlElement*) : Widget(widgetName)
{
    setPosition(IPoint(70, 520));
}

LayeredAnimation::~LayeredAnimation() = default;

LayeredAnimationPlayer* LayeredAnimation::getPlayer() const
{
    // The manager may delete the player before the widget goes, so the raw pointer is given out
    // only while the life link holds.
    return playerLife.expired() ? nullptr : player;
}

void LayeredAnimation::AcceptMessage(const Message& message)
{
    if (message.is("Upload")) {
        if (!initialised)
            firstStart();
        return;
    }
    LayeredAnimationPlayer* played = getPlayer();
    if (!played)
        return;
    if (message.is("Play"))
        played->Play();
    else if (message.is("Stop"))
        played->Stop();
    else if (message.is("Reset"))
        played->Reset();
}

Message LayeredAnimation::QueryState(const Message& message)
{
    if (message.is("GetCurrentScene"))
        return Message("SceneNumber", LayeredAnimationState::shared().scene);
    return Message();
}

void LayeredAnimation::firstStart()
{
    // Set before any loading, so a start that fails is not tried again by the next "Upload".
    initialised = true;
    set = std::make_shared<LayerSet>();
    script = std::make_shared<LayeredAnimationScript>();

    // A missing or broken scene file has been reported by the loader: the set stays empty.
    Xml::TiXmlDocument document;
    if (document.LoadFile(kSceneFile) && document.RootElement())
        set->Load(document.RootElement()->FirstChildElement("LayerSet"));
    {
        // The set is published before the script runs, so the script's top-level code can already
        // find the layers.
        std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
        set->Publish(Lua::currentState);
    }
    script->Run(kScriptFile, name);

    // The constructor itself calls "AnimationReset", so a loaded script sees reset, init, reset,
    // and its reset must work before its init has run.
    player = new LayeredAnimationPlayer(set, script);
    playerLife = player->lifeLink();
    Core::controllerManager.addController(player);

    LayeredAnimationState::shared().frame = Core::ResourceManagerImpl::instance().getTexture("#MultBackground", true);

    // The first failure ends the condition: after a failing "AnimationInit" the reset is not
    // called.
    if (script->isLoaded() && (!script->Call("AnimationInit", name) || !script->Call("AnimationReset", name)))
        player->Stop();
}

void LayeredAnimation::Draw()
{
    if (set) {
        Render::device->Begin2DViewport(kViewX, kViewY, kViewWidth, kViewHeight);
        set->Draw();
        Render::device->SetFullViewport();
        Render::device->End2D();
    }
    if (Render::Texture* frame = LayeredAnimationState::shared().frame)
        frame->Draw(0, 0);
    drawCaption();
}

void LayeredAnimation::drawCaption()
{
    const LayeredAnimationState& state = LayeredAnimationState::shared();
    const std::string id = LayeredAnimationState::captionTextId(state.scene);
    if (id.empty())
        return;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (!resources.hasText(id)) {
        // Only the last missing id is remembered: scenes 3, 4, 3, all without text, are logged
        // three times.
        if (missingCaption != id) {
            missingCaption = id;
            resources.getText(id); // logs the missing text, once
        }
        return;
    }
    // setAlpha keeps the value within 0..255, so this passes 0 to 1: 51 gives 0.2.
    Render::BeginAlpha(state.captionAlpha / 255.0f);
    resources.getText(id)->Draw(float(state.captionX), float(state.captionY));
    Render::EndAlpha();
}

} // namespace GUI
