/*
 * Steps through the pages with one countdown, timer, from which the letters, the picture and the
 * butterflies take their cue, while fade runs separately and dims or reveals the show. Update
 * moves fade and page first, so letters, objects and butterflies see the new page in the same
 * frame. A page change lays its text into the fixed pool of letters and starts the timetable
 * entries and the flight set of the same number. Until "Reset" has been received there are no
 * entries or flight sets, and only the text and pictures of the pages run.
 */
#include "Bonus/Credits.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Files/FileUtils.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Core/Util/Utf8.h"
#include "Estate/GardenObject.h"
#include "Lua/LuaHost.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"

#include <tinyxml.h>

namespace {

constexpr int kCreditsKeyReloadPersons = 'k';
constexpr int kCreditsKeyReset = 'u';
// The page's letters are centred on the middle of the 800 × 600 screen.
constexpr int kCreditsCentreX = 400;
constexpr int kCreditsCentreY = 300;
// The butterflies flutter and leave the page's flight paths in its last half second.
constexpr float kCreditsFlutterTime = 0.5f;

} // namespace

Credits::Credits(const std::string& name, const TiXmlElement* element) : GUI::Widget(name)
{
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile(kPurchasesFile, &size);
    // The length is passed along because the bytes need not end in a zero. On failure the
    // constructor leaves labels and butterflies empty, which the other methods allow for.
    if (!bytes || !ReadObjects(std::string(bytes.get(), size))) {
        logError("Credits", std::string(kPurchasesFile) + " is missing or unreadable; the credits show nothing");
        return;
    }
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    background = resources.getTexture("CreditsBackground", true);
    frame = resources.getTexture("CreditsRamka", true);
    readLabels(element);
    page = 0;
    timer = labels.empty() ? 0.0f : labels.front().time;
    // Must come before layOutPage, which does nothing while the pool is empty.
    fillLetterPool();
    layOutPage();
    butterflies.reserve(kButterflyCount);
    // flightSets is still empty here; ReadSettings fills this same vector later and then restarts
    // the butterflies.
    for (int i = 0; i < kButterflyCount; ++i)
        butterflies.emplace_back("Butterfly", flightSets, true);
}

// Defined here, where GardenObject is a complete type, as the unique_ptrs in objects need for
// deleting.
Credits::~Credits() = default;

void Credits::readLabels(const TiXmlElement* element)
{
    // The first label has no earlier time to repeat: it then lasts as long as a typical page.
    constexpr float kFirstLabelTime = 5.0f;
    float previousTime = kFirstLabelTime;
    for (const TiXmlElement* label = element ? element->FirstChildElement("Label") : nullptr; label;
         label = label->NextSiblingElement("Label")) {
        if (labels.empty() && !label->Attribute("time"))
            logMessage("Credits: the first label has no \"time\"; it lasts 5 s");
        labels.emplace_back(*label, previousTime);
        // Passes the time on: labels with 4, none and 6 seconds last 4, 4 and 6.
        previousTime = labels.back().time;
    }
    if (labels.empty())
        logMessage("Credits: the widget has no \"Label\"; no page is shown");
}

void Credits::fillLetterPool()
{
    // New letters are inactive, so nothing of an earlier show stays on the screen after "Reset".
    letters.clear();
    for (int i = 0; i < kLetterCount; ++i)
        letters.emplace_back();
    nextLetter = 0;
}

void Credits::layOutPage()
{
    if (labels.empty() || letters.empty())
        return;
    TText* text = labels[static_cast<std::size_t>(page)].text;
    if (!text)
        return;
    // Starts half the text's height beyond the middle, and each line takes off its own height
    // before it is placed: two lines of 50 in a text 100 high start from 350 and stand at 300 and
    // 250.
    float y = static_cast<float>(text->getSize().y / 2 + kCreditsCentreY);
    const std::vector<TLine>& lines = text->getLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TLine& line = lines[i];
        y -= static_cast<float>(line.size().y) * line.getStyle().yScale;
        layOutLine(line.getText(), i == 0 ? "CreditsTitle" : "CreditsFont", y);
    }
}

void Credits::layOutLine(const std::string& text, const std::string& font, float y)
{
    float x = static_cast<float>(kCreditsCentreX - Render::getStringWidthInFont(text, font) / 2);
    // Counts characters, not bytes, so one that takes several bytes in UTF-8 stays a single
    // letter.
    const std::size_t count = utf8::length(text);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string character = utf8::substr(text, k, 1);
        // A still active letter is taken all the same: the oldest letters go first.
        letters[static_cast<std::size_t>(nextLetter)].Place(character, font, x, y);
        nextLetter = (nextLetter + 1) % kLetterCount;
        x += static_cast<float>(Render::getStringWidthInFont(character, font));
    }
}

// Iterations number the pages from 0. An entry still on screen from an earlier round begins again
// from its pause, and a page without a flight set only starts its objects.
void Credits::startIteration(int iteration)
{
    for (CreditsIterEntry& entry : entries)
        if (entry.iteration == iteration)
            if (GardenObject* object = getObject(entry.name))
                entry.Start(*object);
    if (iteration >= 0 && iteration < static_cast<int>(flightSets.size()))
        flightSets[static_cast<std::size_t>(iteration)].SetEnabled(true);
}

bool Credits::MouseDown(const IPoint&)
{
    // Only turns the fade round from where it stands: a click at 0.4 leaves 0.4 seconds until the
    // screen is dark.
    fadingIn = false;
    return false;
}

void Credits::AcceptMessage(const Message& message)
{
    if (message.is("Reset")) {
        page = 0;
        timer = labels.empty() ? 0.0f : labels.front().time;
        fluttered = false;
        fillLetterPool();
        layOutPage();
        fade = 0.0f;
        fadingIn = true;
        // Replaces entries and flightSets, so it has to precede startIteration, which would
        // otherwise start the old ones.
        readSettingsFile();
        startIteration(0);
    } else if (message.is("KeyPress")) {
        if (!ShellWidgets::devMode())
            return;
        // The key arrives as a number in text form: 107 for 'k', 117 for 'u'.
        const int key = StringToInt(message.getData());
        if (key == kCreditsKeyReloadPersons)
            Lua::DoFile("Person_Logic.lua");
        else if (key == kCreditsKeyReset)
            AcceptMessage(Message("Reset"));
    }
}

void Credits::updateFade(float dt)
{
    // One unit a second, so a full fade in or out takes one second.
    fade += fadingIn ? dt : -dt;
    if (fade > 1.0f)
        fade = 1.0f;
    // Strictly below zero: a show that has just been reset, with fade at exactly 0, does not send
    // "Exit".
    if (fade < 0.0f) {
        fade = 0.0f;
        Core::MessageManagerImpl::putMessage(Message("Exit"));
    }
}

void Credits::updatePage(float dt)
{
    // Without pages there is nothing to step through.
    if (labels.empty())
        return;
    timer -= dt;
    // fluttered lets this run once a page; at 60 frames a second the half second would otherwise
    // call ToggleFlutter about thirty times.
    if (timer > 0.0f && timer < kCreditsFlutterTime && !fluttered) {
        fluttered = true;
        for (Butterfly& butterfly : butterflies)
            butterfly.ToggleFlutter();
        if (page < static_cast<int>(flightSets.size()))
            flightSets[static_cast<std::size_t>(page)].SetEnabled(false);
    }
    if (timer <= 0.0f) {
        fluttered = false;
        // Wraps to the first page after the last; a single label follows itself and is laid out
        // anew.
        page = (page + 1) % static_cast<int>(labels.size());
        timer = labels[static_cast<std::size_t>(page)].time;
        layOutPage();
        startIteration(page);
    }
}

void Credits::Update(float dt)
{
    updateFade(dt);
    updatePage(dt);
    // Guards the index: page is 0 even when there are no labels.
    if (!labels.empty()) {
        const float pageTime = labels[static_cast<std::size_t>(page)].time;
        for (CreditsLetter& letter : letters)
            letter.Update(dt, timer, pageTime);
    }
    for (CreditsIterEntry& entry : entries)
        if (GardenObject* object = getObject(entry.name))
            entry.Update(dt, *object);
    for (Butterfly& butterfly : butterflies)
        butterfly.Update(dt);
}

void Credits::Draw()
{
    if (background)
        background->DrawAtPoint(IPoint(0, 0));
    if (!labels.empty()) {
        const CreditsLabel& label = labels[static_cast<std::size_t>(page)];
        label.DrawPicture(label.PictureAlpha(timer, fade));
    }
    // The letters push and move the matrix without choosing a mode, so it is set once for all of
    // them.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    for (const CreditsLetter& letter : letters)
        if (letter.active)
            letter.Draw(fade);
    // Objects and butterflies are drawn inside this alpha, whereas the letters and the picture get
    // fade as an argument. Background and frame stand outside it and do not follow the fade.
    Render::BeginAlpha(fade);
    for (const CreditsIterEntry& entry : entries)
        if (GardenObject* object = getObject(entry.name))
            entry.Draw(*object);
    for (Butterfly& butterfly : butterflies)
        butterfly.Draw();
    Render::EndAlpha();
    if (frame)
        frame->DrawAtPoint(IPoint(0, 0));
    if (ShellWidgets::devMode())
        drawDeveloperMouse();
}

void Credits::drawDeveloperMouse() const
{
    const IPoint mouse = Core::InputState::getMousePos();
    Render::BindFont("arial");
    Render::PrintString(IPoint(50, 30), IntToString(mouse.x) + " ; " + IntToString(mouse.y), 1.0f);
}
