/*
 * Shows a page that flies in, stays until a click and flies out again. ShowByName and ShowNext
 * read the settings afresh, fetch the page's pictures and texts and start the wait; Update then
 * leads through Waiting, Appearing, Shown, Closing and Idle, with MouseDown making the step from
 * Shown to Closing. One timer serves as countdown in the wait and as progress from 0 to 1 in both
 * flights, where Draw reads the pose from it. The hall and shop given to Attach are told of the
 * changes, and either may be null.
 */
#include "Shop/Newspaper.h"

#include <algorithm>

#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"
#include "GUI/Widget.h"
#include "GUI/WidgetSound.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/ShopHall.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace {

const char* const kNewspaperSettingsFile = "Newspaper_Settings.xml";
const char* const kSnapshotPhoto = "TarnelFoto";

IPoint newspaperPointOf(const TiXmlElement* element)
{
    return element ? IPoint(Xml::getIntAttribute(element, "x"), Xml::getIntAttribute(element, "y")) : IPoint();
}

// A curve with no keys keeps the pose's default.
template <class T>
T newspaperCurveAt(const SplinePath<T>& curve, float t, const T& fallback)
{
    // For example, a flight without Size keys keeps the page at scale 1 throughout.
    return curve.getKeys().empty() ? fallback : curve.getGlobalFrame(t);
}

} // namespace

Newspaper::Newspaper()
{
    LoadSettings();
}

void Newspaper::Attach(ShopHall* newHall, GUI::Widget* newShop)
{
    hall = newHall;
    shop = newShop;
}

// --- Settings ---------------------------------------------------------------------------------------

void Newspaper::readFlight(const TiXmlElement* element, const char* name, Flight& flight)
{
    // The same two flights are filled at every load, so old keys must go first or the new ones
    // would be added behind them.
    flight.angle.Clear();
    flight.size.Clear();
    flight.offset.Clear();
    flight.timeScale = Xml::getFloatAttribute(element, "timeScale", 0.0f);
    // A flight that never advanced would leave the page hanging on screen.
    if (!(flight.timeScale > 0.0f)) {
        logError("Newspaper", std::string("\"") + name + "\" has no positive \"timeScale\": it takes one second");
        flight.timeScale = 1.0f;
    }
    // With the element missing, the curves stay empty and the page simply stands in its middle
    // place for the one second.
    if (!element)
        return;
    for (const TiXmlElement* key = element->FirstChildElement("Angle"); key; key = key->NextSiblingElement("Angle"))
        flight.angle.addKey(Xml::getFloatAttribute(key, "key"));
    for (const TiXmlElement* key = element->FirstChildElement("Size"); key; key = key->NextSiblingElement("Size"))
        flight.size.addKey(Xml::getFloatAttribute(key, "key"));
    for (const TiXmlElement* key = element->FirstChildElement("Offset"); key;
         key = key->NextSiblingElement("Offset"))
        flight.offset.addKey(FPoint(newspaperPointOf(key)));
    // Gradients come last because they depend on the complete set of keys.
    flight.angle.CalculateGradient(false);
    flight.size.CalculateGradient(false);
    flight.offset.CalculateGradient(false);
}

Newspaper::Page Newspaper::readPage(const TiXmlElement* element)
{
    Page page;
    page.name = Xml::getStringAttribute(element, "name");
    page.backTexture = Xml::getStringAttribute(element, "texBack", "#Newspaper");
    page.photoTexture = Xml::getStringAttribute(element, "texFoto");
    page.photoPosition = newspaperPointOf(element->FirstChildElement("PosFoto"));
    for (const TiXmlElement* text = element->FirstChildElement("Texts"); text;
         text = text->NextSiblingElement("Texts")) {
        const std::string id = Xml::getStringAttribute(text, "text");
        if (id.empty()) {
            logError("Newspaper", "a text of the page \"" + page.name + "\" names no \"text\": left out");
            continue;
        }
        page.texts.push_back({id, newspaperPointOf(text->FirstChildElement("Pos"))});
    }
    return page;
}

void Newspaper::LoadSettings()
{
    pages.clear();
    // A reload by key in mid-flight therefore starts that flight over, and one during the wait
    // ends the wait; showPage sets the timer again after its own reload.
    timer = 0.0f;
    Xml::TiXmlDocument document(kNewspaperSettingsFile);
    const TiXmlElement* root = document.LoadFile() ? document.RootElement() : nullptr;
    if (!root)
        logError("Newspaper", std::string("\"") + kNewspaperSettingsFile + "\" could not be read: no pages");
    // Without a root both flights still get usable values, and only the list of pages stays empty.
    readFlight(root ? root->FirstChildElement("Appear") : nullptr, "Appear", in);
    readFlight(root ? root->FirstChildElement("Close") : nullptr, "Close", out);
    for (const TiXmlElement* page = root ? root->FirstChildElement("Newspaper") : nullptr; page;
         page = page->NextSiblingElement("Newspaper"))
        pages.push_back(readPage(page));
}

// --- Showing ----------------------------------------------------------------------------------------

bool Newspaper::ShowByName(const std::string& name, float delay)
{
    LoadSettings();
    const auto page = std::find_if(pages.begin(), pages.end(), [&name](const Page& p) { return p.name == name; });
    // An unknown name leaves the state as it was, so a page already on screen stays there.
    if (page == pages.end()) {
        logError("No newspaper: ", name);
        return false;
    }
    showPage(*page, delay);
    return true;
}

void Newspaper::ShowNext(float delay)
{
    LoadSettings();
    if (pages.empty()) {
        logError("Newspaper", "no pages to show");
        return;
    }
    lastIndex += 1;
    // With three pages, index 2 is followed by 3, which wraps to 0. The test runs after the
    // reload, so it also covers a file that now has fewer pages.
    if (lastIndex < 0 || lastIndex >= static_cast<int>(pages.size()))
        lastIndex = 0;
    showPage(pages[static_cast<std::size_t>(lastIndex)], delay);
}

void Newspaper::showPage(const Page& page, float delay)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    pageTexture = resources.getTexture(page.backTexture, true);
    useSnapshot = page.photoTexture == kSnapshotPhoto;
    // The snapshot name is not fetched as a texture: it sets useSnapshot and, like an empty name,
    // leaves photoTexture null.
    photoTexture = page.photoTexture.empty() || useSnapshot ? nullptr : resources.getTexture(page.photoTexture, true);
    photoPosition = page.photoPosition;
    texts.clear();
    for (const PageText& text : page.texts)
        texts.emplace_back(resources.getText(text.textId), text.position);
    // With a delay of 0 the page starts to appear at the first update that has a positive dt.
    timer = delay;
    state = Waiting;
}

// --- Update and drawing -----------------------------------------------------------------------------

void Newspaper::Update(float dt)
{
    switch (state) {
    case Waiting:
        timer -= dt;
        if (timer < 0.0f) {
            timer = 0.0f;
            state = Appearing;
            // The characters walk on during the wait and stop only when the page comes into view;
            // MouseDown lets them go again.
            if (hall)
                hall->PauseCharacters();
            GUI::playSample("news_paper_appear");
        }
        break;
    case Appearing:
        // The scale is a rate: timeScale 2 makes the flight last half a second.
        timer += dt * in.timeScale;
        if (timer > 1.0f) {
            timer = 0.0f;
            state = Shown;
            // Draw computes no pose while the page is shown, so the resting one is set here,
            // whatever values the curves ended on.
            angle = 0.0f;
            size = 1.0f;
            alpha = 1.0f;
            offset = FPoint(0.0f, 0.0f);
        }
        break;
    case Closing:
        timer += dt * out.timeScale;
        if (timer > 1.0f) {
            timer = 0.0f;
            // Set before the message goes out: if its receiver asks for another page at once, the
            // new Waiting state is not overwritten.
            state = Idle;
            send("EndHistory");
        }
        break;
    default:
        break;
    }
}

void Newspaper::poseOn(const Flight& flight)
{
    offset = newspaperCurveAt(flight.offset, timer, FPoint(0.0f, 0.0f));
    angle = newspaperCurveAt(flight.angle, timer, 0.0f);
    size = newspaperCurveAt(flight.size, timer, 1.0f);
}

void Newspaper::Draw()
{
    switch (state) {
    case Appearing:
        poseOn(in);
        // The page is opaque after a tenth of the flight; at timer 0.05 it is half visible.
        // Closing leaves alpha at the 1 set on arrival.
        alpha = std::min(timer * 10.0f, 1.0f);
        break;
    case Closing:
        poseOn(out);
        break;
    case Shown:
        break;
    // Nothing is drawn while waiting or idle.
    default:
        return;
    }
    drawPage();
}

void Newspaper::drawPage()
{
    const IRect drawn = pageTexture ? pageTexture->getBitmapRect() : IRect();
    Render::device->PushMatrix();
    // The transforms act on the page from the last to the first: it is centred on the origin,
    // scaled, turned, and then moved to its offset from (400, 300). Any other order would make it
    // turn about a corner or scale its offset.
    Render::device->Translate(math::Vector3(offset.x + 400.0f, offset.y + 300.0f, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->ScaleUniform(size);
    Render::device->Translate(
        math::Vector3(-static_cast<float>(drawn.width) / 2.0f, -static_cast<float>(drawn.height) / 2.0f, 0.0f));
    Render::BeginAlpha(alpha);
    if (pageTexture)
        pageTexture->Draw(0, 0);
    // Texts and photo are placed from the page's top left corner and share its transform and
    // opacity, so they fly along with it.
    for (const NewspaperText& text : texts)
        text.Draw();
    if (photoTexture) {
        Render::device->PushMatrix();
        Render::device->Translate(photoPosition.toVector3());
        photoTexture->Draw(0, 0);
        Render::device->PopMatrix();
    }
    Render::EndAlpha();
    Render::device->PopMatrix();
}

// --- Input ------------------------------------------------------------------------------------------

bool Newspaper::MouseDown(const IPoint&)
{
    // A click during the wait or a flight changes nothing, so neither flight can be cut short.
    if (state != Shown)
        return false;
    state = Closing;
    timer = 0.0f;
    // The characters and the garden are released at the click, while the page is still flying out;
    // "EndHistory" follows only when that flight is over.
    if (hall)
        hall->ResumeCharacters();
    send("UnFadeGarden");
    send("EndHistoryToQuest");
    // False even for the click that closes the page, so the result does not tell the caller
    // whether the click was used.
    return false;
}

void Newspaper::OnKeyPress(const Message& message)
{
    if (!gameInfo.getGlobalBool("DevMode", false))
        return;
    const int key = stringToInt(message.getData());
    // The message carries the key code as decimal text. The reload changes the flights at once,
    // but a page already on screen keeps its pictures and texts until the next show.
    if (key == 'P' || key == 'p')
        LoadSettings();
}

void Newspaper::send(const char* publisher)
{
    // Without a shop the message is dropped and the page still runs its course.
    if (shop)
        shop->AcceptMessage(Message(publisher));
}
