/*
 * Runs the loading screen as a small state machine that Update advances and Draw shows. Until the
 * message "LoadingFinished" arrives, progress follows the application's step counter; afterwards
 * it runs up to exactly 1, and completed marks that this moment has been handled. From then on the
 * start text fades in over the fading flask and the decorations begin to move, except in
 * screensaver mode, where another message is posted instead. The decorations and the flask come
 * from one XML file, which is read on construction and can be reloaded by key in DevMode.
 */
#include "Shell/LoadScreen/LoadScreenWidget.h"

#include "Core/App/Application.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/LoadScreen/LoadScreenObjects.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {


void post(const char* publisher) { Core::MessageManagerImpl::putMessage(Message(publisher)); }

bool devMode() { return gameInfo.getGlobalBool("DevMode", false); }

Render::Texture* textureOf(const TiXmlElement* element, const char* what)
{
    // A missing element and a missing "tex" end alike: a log line and null, which drawBar skips,
    // so one lost picture does not take the other with it.
    const char* id = element ? element->Attribute("tex") : nullptr;
    if (!id) {
        logError(LoadScreenWidget::kObjectsFile, std::string("The flask has no ") + what + " picture");
        return nullptr;
    }
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

IPoint pointOf(const TiXmlElement* element)
{
    // QueryIntAttribute leaves its target alone when the attribute is missing, so such a
    // coordinate keeps the value IPoint starts with.
    IPoint point;
    if (element) {
        element->QueryIntAttribute("x", &point.x);
        element->QueryIntAttribute("y", &point.y);
    }
    return point;
}


int logicalWidth() { return Core::application ? Core::application->screenWidth : 800; }
int logicalHeight() { return Core::application ? Core::application->screenHeight : 600; }

} // namespace

LoadScreenWidget::LoadScreenWidget(const std::string& name, const TiXmlElement*) : GUI::Widget(name)
{
    LoadObjects();
}

// Defined here because the header only declares LSObject, and destroying the unique_ptrs needs the
// complete type.
LoadScreenWidget::~LoadScreenWidget() = default;

void LoadScreenWidget::LoadObjects()
{
    // Objects are appended to the list, so a reload has to call ClearObjects first. The flask's
    // fields are simply overwritten.
    Xml::TiXmlDocument document(kObjectsFile);
    if (!document.LoadFile()) {
        // The screen still fades in and shows the start text; only its decoration is missing.
        logError(kObjectsFile, "Cannot read " + std::string(kObjectsFile) + "; the loading screen has no flask or decoration");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* flask = root ? root->FirstChildElement("Bar") : nullptr;
    if (flask) {
        const TiXmlElement* liquid = flask->FirstChildElement("Liquid");
        bar.position = pointOf(flask);
        bar.liquidTexture = textureOf(liquid, "liquid");
        bar.liquidPosition = pointOf(liquid);
        bar.flaskTexture = textureOf(flask->FirstChildElement("Colba"), "glass");
    } else {
        logError(kObjectsFile, "No Bar element: the loading screen has no flask");
    }
    const TiXmlElement* list = root ? root->FirstChildElement("Objects") : nullptr;
    // Null from the factory, for an unknown type, is skipped; the others keep their file order, on
    // which drawingOrder relies for equal bounds.
    for (const TiXmlElement* object = list ? list->FirstChildElement("Object") : nullptr; object;
         object = object->NextSiblingElement("Object"))
        if (LSObject* made = createLoadScreenObject(object))
            objects.emplace_back(made);
}

void LoadScreenWidget::ClearObjects() { objects.clear(); }

float LoadScreenWidget::loadingTarget(int steps, int expected)
{
    // With 50 steps of an expected 200 the target is 0.25 * 0.97, about 0.24.
    if (expected > 0)
        return static_cast<float>(steps) / static_cast<float>(expected) * kShareWhileLoading;
    // No count from an earlier start: a slow approach that never reaches the share, instead of the
    // division by zero that would show the flask full (or stuck) at once.
    const float done = static_cast<float>(std::max(steps, 0));
    // 100 steps give 0.97 * 100 / 200 = 0.485 and 300 steps about 0.73. As done is at least 0, the
    // divisor is at least 100.
    return kShareWhileLoading * done / (done + kUnknownHalfSteps);
}

void LoadScreenWidget::Update(float dt)
{
    // The fade from black takes a quarter of a second.
    if (fadeIn < 1.0f)
        fadeIn = std::min(1.0f, fadeIn + 4.0f * dt);
    if (finished) {
        if (progress < 1.0f)
            progress += 5.0f * dt;
        if (progress >= 1.0f && !completed) {
            // Set to exactly 1, because the overshoot of the last step would fail the comparison
            // with 1.0f further down. The completed flag keeps this block from running again.
            progress = 1.0f;
            completed = true;
            if (gameInfo.IsScreenSaver()) {
                post("LoadScreenSaver");
            } else {
                showText = true;
                bar.textAlpha = 0.0f;
                // At 1.5 per second the pulse needs a third of a second to pass 0, and
                // drawStartText shows nothing before that; the flask uses this time to start
                // fading out.
                pulse = -0.5f;
            }
        }
    } else {
        const int steps = Core::application ? Core::application->loadingSteps.load() : 0;
        const float target = loadingTarget(steps, gameInfo.GetExpectedLoadSteps());
        // The flask never runs backwards: a target below progress is ignored. Otherwise it covers
        // 0.8 of the gap per second, so a gap of 0.5 and a dt of 0.1 add 0.04.
        if (target > progress)
            progress += dt * (target - progress) * 0.8f;
    }
    if (showText && bar.textAlpha < 1.0f)
        bar.textAlpha = std::min(1.0f, bar.textAlpha + 2.0f * dt);
    // The decorations stand still until the flask is full. Their first Update comes here, so until
    // then effects are not started and light masks, whose fade is still 0, stay dark.
    if (finished && progress == 1.0f && !gameInfo.IsScreenSaver()) {
        pulse += 1.5f * dt;
        for (const auto& object : objects)
            object->Update(dt);
    }
}

bool LoadScreenWidget::MouseDown(const IPoint&)
{
    const bool screensaver = gameInfo.IsScreenSaver();
    if (screensaver)
        post("CloseWindow");
    // finished is enough here: a click may start the game while the flask is still filling and no
    // text is shown yet. In screensaver mode the click is reported as not handled.
    if (finished && !screensaver) {
        post("StartCross");
        return true;
    }
    return false;
}

void LoadScreenWidget::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    if (publisher == "LoadingFinished") {
        // Switches Update from following the step counter to filling the flask to the end.
        finished = true;
        if (Core::application)
            Core::application->OnLoadingFinished();
        if (gameInfo.IsScreenSaver() && progress == 1.0f)
            post("LoadScreenSaver");
        // Copied into the widget, so drawing needs no further lookup; when the text is not found,
        // the member stays as it was.
        if (TText* start = Core::ResourceManagerImpl::instance().getText("ClickToStart"))
            text = *start;
        if (devMode() && Core::screen)
            Core::screen->setDebugLayer("DebugLayer");
        // This start's count scales the flask of the next one.
        if (Core::application)
            gameInfo.setGlobalInt(gameInfo.GetLoadScreenKey(), Core::application->loadingSteps.load());
    } else if (publisher == "ShutDown") {
        if (Core::application) {
            // Shutting down also ends the loading phase, and does so before the application is
            // told to stop.
            Core::application->OnLoadingFinished();
            Core::application->Stop();
        }
    } else if (publisher == "KeyPress") {
        if (gameInfo.IsScreenSaver())
            post("CloseWindow");
        // The key arrives as a decimal number in text form: "114" is 'r'.
        if (devMode() && ParseInt(message.getData().c_str()) == 'r') {
            ClearObjects();
            LoadObjects();
        }
    }
}

std::vector<LSObject*> LoadScreenWidget::drawingOrder() const
{
    std::vector<LSObject*> order;
    for (const auto& object : objects)
        order.push_back(object.get());
    // Bounds 1, 3, 3 in the file are drawn as the first 3, the second 3, then 1. The pointers are
    // borrowed from objects and are dead after ClearObjects, so the list is built anew for each
    // Draw.
    std::stable_sort(order.begin(), order.end(), [](const LSObject* a, const LSObject* b) { return a->bound > b->bound; });
    return order;
}

void LoadScreenWidget::Draw()
{
    // Back to front: decorations, flask, text and side bars, with the black fade last so that it
    // covers them together.
    for (LSObject* object : drawingOrder())
        object->Draw();
    drawBar();
    drawStartText();
    DrawWideScreenBars();
    drawFade();
}

void LoadScreenWidget::drawBar()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    // The liquid's position is therefore relative to the flask, and the glass sits at the flask's
    // own origin.
    device->Translate(math::Vector3(static_cast<float>(bar.position.x), static_cast<float>(bar.position.y), 0.0f));
    // The flask fades out at the rate at which textAlpha rises, half a second in all. The liquid
    // comes first so that the glass lies over it.
    Render::BeginAlpha(1.0f - bar.textAlpha);
    if (bar.liquidTexture)
        Render::DrawTextureRevealLeftToRight(bar.liquidTexture, FPoint(bar.liquidPosition), progress, 10.0f);
    if (bar.flaskTexture)
        bar.flaskTexture->Draw(0, 0);
    Render::EndAlpha();
    device->PopMatrix();
}

void LoadScreenWidget::drawStartText()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (pulse <= 0.0f || !device)
        return;
    // Fully visible from a pulse of 0.5 on.
    Render::BeginAlpha(math::unitClamp(2.0f * pulse));
    device->PushMatrix();
    device->Translate(math::Vector3(400.0f, 50.0f, 0.0f));
    // The scale swings between 1.00 at even pulses and 1.06 at odd ones; a full swing of 2 takes
    // 4/3 s.
    device->ScaleUniform(1.03f - 0.03f * std::cos(math::PI * pulse));
    text.Draw(0.0f, 0.0f);
    device->SetBlendMode(Render::BLEND_ADD);
    // The second, additive pass brightens the text in step with its size, from 0 at the smallest
    // to 0.6 at the largest. This alpha lies inside the outer one and must end before it.
    Render::BeginAlpha(0.3f - 0.3f * std::cos(math::PI * pulse));
    text.Draw(0.0f, 0.0f);
    Render::EndAlpha();
    device->SetBlendMode(Render::BLEND_ALPHA);
    device->PopMatrix();
    Render::EndAlpha();
}

void LoadScreenWidget::drawFade()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (fadeIn >= 1.0f || !device)
        return;
    // Black gets thinner as fadeIn grows: 0 gives 255 and 0.5 gives 255 - 127 = 128. Once fadeIn
    // is 1 the return above skips the rectangle.
    const int alpha = fadeIn <= 0.0f ? 255 : 255 - static_cast<int>(255.0f * fadeIn);
    // The rectangle is plain colour. Texturing goes back on afterwards for the pictures that are
    // drawn next.
    device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, static_cast<std::uint8_t>(alpha)));
    Render::DrawRect(IRect(0, 0, logicalWidth(), logicalHeight()));
    Render::EndColor();
    device->EnableTexturing(true);
}
