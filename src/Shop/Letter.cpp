/*
 * Takes a letter from arrival to dismissal as a state machine: 0 idle, 1 waiting for the delay, 2
 * icon flying in, 3 standing until clicked, 4 envelope opening, 5 page shown, 6 closing. Start
 * enters state 1, Update advances the timed states, MouseDown opens and MouseUp closes. One timer
 * and one key-frame scene serve the states in turn, so a hand-over has to leave them as the next
 * state expects. The hall's characters are paused from state 5 until the letter ends, and progress
 * is reported to the shop and the hall by messages.
 */
#include "Shop/Letter.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shop/LetterSettings.h"
#include "Shop/ShopHall.h"
#include "Xml/Attributes.h"

#include <algorithm>

namespace {

constexpr const char* kCloseButton = "LetterClose";
// The envelope's own meshes, hidden while the page is read.
constexpr const char* kEnvelopeMeshes[] = {"forwardShape", "backShape", "forward_top_topShape", "openShape"};
// A page size for a model that gives its page no picture.
constexpr int kFallbackPageSize = 512;

GUI::Widget* widgetOfLayer(const char* layerName, const char* widgetName)
{
    Layer* layer = Core::GUIManager::hasLayer(layerName) ? Core::GUIManager::getLayer(layerName) : nullptr;
    return layer ? layer->getWidget(widgetName) : nullptr;
}

void sendToShopWidget(const Message& message)
{
    if (GUI::Widget* shop = widgetOfLayer("Shop", "Shop"))
        shop->AcceptMessage(message);
    else
        logOnce("Letters: no widget \"Shop\"; \"" + message.getPublisher() + "\" is dropped");
}

ShopHall& gameShopHall()
{
    static CurrentShopHall hall;
    return hall;
}

ManagerLetterSound& gameLetterSound()
{
    static ManagerLetterSound sound;
    return sound;
}

} // namespace

Letter::Letter() : buttons(std::make_unique<HandButtonList>()), sound(&gameLetterSound())
{
    icon.Init();
    LoadAnimation();
    // LoadAnimation must have run: the page target takes the size of the model's page picture, and
    // a side of 0 is raised to 1.
    IRect pageSize(0, 0, kFallbackPageSize, kFallbackPageSize);
    if (Render::Texture* page = scene.GetTexture("pageShape"))
        pageSize = page->getBitmapRect();
    pageTarget = std::make_unique<RenderTargetHolder>(std::max(pageSize.width, 1), std::max(pageSize.height, 1));
    camera.position = cameraBase;
}

Letter::~Letter()
{
    if (Render::device)
        pageTarget->Free();
}

void Letter::Connect(std::function<void(const Message&)> toShop, ShopHall* hall)
{
    shopLink = std::move(toShop);
    hallLink = hall;
}

void Letter::SetSound(LetterSound* newSound)
{
    sound = newSound ? newSound : &gameLetterSound();
}

void Letter::LoadAnimation()
{
    // Load adds to what the scene holds, hence the Clear. Rate and position come after it because
    // they reach only meshes already loaded.
    scene.Clear();
    scene.Load(kModelFile);
    sceneEmpty = scene.GetFrameCount() == 0;
    if (sceneEmpty)
        logOnce(std::string("Letters: ") + kModelFile + " gives no mesh; a letter opens without its envelope");
    scene.SetFrameRate(frameRate);
    camera.SetPerspective(12.0f, 90.0f, 200.0f, 1.3333334f);
    const math::Vector3 scenePosition(-8.73f, -10.0f, 0.0f);
    scene.SetPosition(scenePosition);
    cameraBase = scenePosition + math::Vector3(-0.435f, 3.902f, 100.1f);
    // Read now, before bindPictures replaces the photo; these are the fallbacks for letters
    // without pictures.
    modelPhoto = scene.GetTexture("fotoShape");
    modelPaper = scene.GetTexture("pageShape");
}

void Letter::LoadButton()
{
    LetterSettings settings;
    if (!settings.Load())
        return;
    const Xml::TiXmlElement* button = settings.Button();
    const Xml::TiXmlElement* looks = button ? button->FirstChildElement("state") : nullptr;
    if (!looks || !Xml::hasAttribute(button, "name")) {
        logOnce("Letters: " + settings.FileName() + " has no \"Button\" with a name and a \"state\"; letters have no close button");
        return;
    }
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    auto look = [&](const char* which) {
        const std::string id = Xml::getStringAttribute(looks, which, "");
        return id.empty() ? nullptr : resources.getTexture(id, true);
    };
    // A new list deletes the buttons of an earlier read.
    buttons = std::make_unique<HandButtonList>();
    // MouseUp looks for the name "LetterClose", so the settings must use that name for the button
    // to close the letter.
    buttons->Add(new HandButtonSimple(Xml::getStringAttribute(button, "name"), widgetOfLayer("Hall", "Hall"), 150,
                                      -158, look("normal"), look("active"), look("pressed")));
}

void Letter::Start(const std::string& contentName, float delay)
{
    // finishOpening hid the envelope for the previous letter.
    for (const char* mesh : {"forwardShape", "backShape", "forward_top_topShape", "openShape", "foto1Shape"})
        scene.SetVisible(mesh, true);
    loadContent(contentName);
    hovered = false;
    LetterSettings settings;
    if (settings.Load())
        icon.appearPoint = settings.AppearPos();
    state = 1;
    // Rewind stops the scene and GoToFrame then sets the time to that of frame 5, from where
    // MouseDown's Play(false) goes on. In the other order Rewind would put it back to frame 0.
    scene.Rewind();
    scene.GoToFrame(5);
    camera.position = cameraBase;
    scene.SetScale(math::Vector3(1.0f, 1.0f, 1.0f));
    scene.SetRotation(math::Vector3(0.0f, 0.0f, 0.0f));
    // Counts up to 0: a delay of 2 starts at -2, and updateWaiting moves on once the timer is
    // above 0.
    timer = -delay;
    bindPictures();
    RenderPageWithButton();
}

void Letter::StartNext(float delay)
{
    LetterSettings settings;
    if (!settings.Load())
        return;
    // Start replaces content, so the following name is worked out from the old one first.
    Start(settings.NameAfter(content.name), delay);
}

void Letter::loadContent(const std::string& contentName)
{
    content.Load(contentName);
    updateFallbackPictures();
}

void Letter::updateFallbackPictures()
{
    // The model's own pictures, kept from loading: an earlier letter's photo never shows instead.
    if (!content.photoTexture)
        content.photoTexture = modelPhoto;
    if (!content.paperTexture)
        content.paperTexture = modelPaper;
}

void Letter::bindPictures()
{
    if (content.photoTexture)
        scene.SetTexture("fotoShape", content.photoTexture);
    // The page and the inside of the open page share one target, and a mesh's target takes
    // precedence over its picture.
    scene.SetRenderTarget("pageShape", pageTarget.get());
    scene.SetRenderTarget("open_page_insideShape", pageTarget.get());
    if (content.borderTexture) {
        scene.SetTexture("pageShape0", content.borderTexture);
        scene.SetTexture("open_page_insideShape0", content.borderTexture);
    }
}

void Letter::Close()
{
    toShop(Message("UnFadeGarden"));
    icon.alpha = 0.0f;
    state = 6;
    timer = 0.0f;
    const int frames = scene.GetFrameCount();
    // Reverse play starts at the open frame's share of the timeline: an openFrame of 30 with 61
    // frames would give 30 / 60 = 0.5. A single frame gives 0 instead of a division by zero.
    closeFraction = frames > 1 ? static_cast<float>(openFrame) / static_cast<float>(frames - 1) : 0.0f;
    // The button folds away with the page.
    RenderPageWithButton();
}

// -1 means that no loop is playing, so repeated calls do nothing; updateStanding relies on that.
void Letter::fadeNeedClick()
{
    if (needClickSound != -1)
        sound->FadeOut(needClickSound, 0.1f);
    needClickSound = -1;
}

void Letter::SetState(int newState)
{
    if (newState == 0 && state != 0) {
        fadeNeedClick();
        // Only these two states have the characters paused; they must not stay so when the letter
        // is cut short.
        if (state == 5 || state == 6)
            hall().ResumeCharacters();
    }
    state = newState;
}

void Letter::StopNeedClick()
{
    fadeNeedClick();
    hovered = false;
    timer = 0.0f;
}

void Letter::Update(float dt)
{
    if (state == 0)
        return;
    updateFallbackPictures();
    if (pageTarget->IsLost())
        renderPage(state != 5);
    switch (state) {
    case 1: updateWaiting(dt); break;
    case 2: updateFlying(dt); break;
    case 3: updateStanding(dt); break;
    case 4: updateOpening(dt); break;
    case 5:
        timer += dt;
        buttons->Update(dt);
        break;
    case 6: updateClosing(dt); break;
    default: break;
    }
}

void Letter::updateWaiting(float dt)
{
    timer += dt;
    if (timer > 0.0f) {
        timer = 0.0f;
        state = 2;
        sound->PlayOnce("LetterCome");
    }
}

void Letter::updateFlying(float dt)
{
    timer += dt;
    if (timer <= LetterIcon::kFlyTime) {
        icon.Fly(timer / LetterIcon::kFlyTime);
        return;
    }
    timer = 0.0f;
    state = 3;
    toShop(Message("LetterStand"));
}

void Letter::updateStanding(float dt)
{
    icon.Stand();
    timer += dt;
    // Before kShakeStart the letter is still; within the window the shake runs from 0 to 1 and the
    // loop is started once. Without the mouse on it the timer runs on past kShakeEnd, so it shakes
    // a single time.
    if (timer > LetterIcon::kShakeStart && timer <= LetterIcon::kShakeEnd) {
        if (needClickSound == -1)
            needClickSound = sound->StartLoop("LetterNeedClick", 0.3f);
        icon.Shake((timer - LetterIcon::kShakeStart) / (LetterIcon::kShakeEnd - LetterIcon::kShakeStart));
    } else if (timer > LetterIcon::kShakeEnd && hovered) {
        // The shake repeats while the mouse rests on the letter.
        timer = LetterIcon::kShakeStart;
    } else {
        fadeNeedClick();
    }
}

void Letter::updateOpening(float dt)
{
    // IsFinished is false for a scene without meshes, so state 4 would never end without this
    // branch.
    if (sceneEmpty) {
        finishOpening();
        return;
    }
    scene.Update(dt);
    if (scene.IsFinished())
        finishOpening();
}

void Letter::finishOpening()
{
    timer = 0.0f;
    state = 5;
    for (const char* mesh : kEnvelopeMeshes)
        scene.SetVisible(mesh, false);
    scene.GoToFrame(openFrame);
    hall().PauseCharacters();
    hovered = false;
    RenderPage();
}

void Letter::updateClosing(float dt)
{
    buttons->Update(dt);
    timer += dt;
    // At a rate of 30 with 60 frames, 0.1 seconds takes off 0.05; the fraction stops at 0.
    if (const int frames = scene.GetFrameCount(); frames > 0)
        closeFraction = std::max(closeFraction - dt * frameRate / static_cast<float>(frames), 0.0f);
    // Playing backwards ends at reverseStopFrame; the shrinking below goes on by the timer alone.
    if (scene.GetCurrentFrame() > static_cast<float>(reverseStopFrame))
        scene.SetTimeFraction(closeFraction);
    const float closeTime = static_cast<float>(openFrame - reverseStopFrame) / frameRate;
    if (timer <= closeTime) {
        // Halfway, at u = 0.5, the page has half its size and the camera stands 0.75 less in x and
        // 7.5 more in y.
        const float u = timer / closeTime;
        scene.SetScale(math::Vector3(1.0f - u, 1.0f - u, 1.0f));
        camera.position = cameraBase - math::Vector3(1.5f * u, -15.0f * u, 0.0f);
        return;
    }
    finishClosing();
}

void Letter::finishClosing()
{
    hall().ResumeCharacters();
    // Idle before any report goes out, since a report that starts a letter sets state 1, which
    // must not be overwritten.
    state = 0;
    // Released before the reports: a report may start the next letter, whose page must stay.
    pageTarget->Free();
    // A copy for the same reason: the next letter's Start replaces content while the name is still
    // needed.
    const LetterContent finished = content;
    if (finished.hasCloseMessage)
        hall().AcceptMessage(finished.closeMessage);
    toShop(Message("EndHistory"));
    hall().AcceptMessage(Message("FinishLetter", finished.name));
    // The hall keeps no record of a letter's end: the log holds it for whoever follows the story.
    Core::Log::instance().write("Letter: FinishLetter " + finished.name + " sent to the hall");
}

void Letter::MouseMove(const IPoint& point, Core::Cursor* cursor)
{
    if (state == 3) {
        if (icon.HitRect().Contains(point)) {
            if (cursor)
                cursor->SetActive();
            if (!hovered) {
                hovered = true;
                // The shake starts at once.
                timer = LetterIcon::kShakeStart;
            }
        } else if (hovered) {
            // Leaving restarts the calm time from 0; updateStanding then fades the loop.
            hovered = false;
            timer = 0.0f;
        }
    } else if (state == 5) {
        buttons->MouseMove(point, nullptr);
    }
}

bool Letter::MouseDown(const IPoint& point, Core::Cursor* cursor)
{
    if (state == 3 && hovered) {
        fadeNeedClick();
        state = 4;
        scene.Play(false);
        if (cursor)
            cursor->SetPressed();
        toShop(Message("StartLetter"));
        return true;
    }
    if (state == 5)
        buttons->MouseDown(point);
    return false;
}

void Letter::MouseUp(const IPoint& point, Core::Cursor*)
{
    if (state == 0)
        return;
    buttons->MouseUp(point);
    if (state == 5 && buttons->IsOver(kCloseButton))
        Close();
}

void Letter::OnKeyPress(const Message& message)
{
    if (!message.is("KeyPress") || !gameInfo.getGlobalBool("DevMode", false) || content.name.empty())
        return;
    const std::string key = message.getData();
    // The message carries the character code as decimal text: "73" for I, "105" for i.
    if (key == std::to_string('I') || key == std::to_string('i'))
        loadContent(content.name);
}

void Letter::toShop(const Message& message)
{
    if (shopLink)
        shopLink(message);
    else
        sendToShopWidget(message);
}

ShopHall& Letter::hall()
{
    return hallLink ? *hallLink : gameShopHall();
}
