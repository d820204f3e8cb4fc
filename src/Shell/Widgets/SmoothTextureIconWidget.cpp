/*
 * Shows a picture under a grey veil and, while hovered, steps through the others on a timer.
 * MouseMove only sets hovered; Update turns it into the highlight, the picture index and the
 * sprite's texture, and Draw derives the veil from the highlight. The sprite exists exactly when
 * at least one picture was loaded, so Update and Draw test it before they touch anything else.
 */
#include "Shell/Widgets/SmoothTextureIconWidget.h"

#include "Core/GameData/IGameInfo.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Util/Log.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/TinyXml.h"

#include <algorithm>

SmoothTextureIconWidget::SmoothTextureIconWidget(const std::string& name, const TiXmlElement* element)
    : GUI::Widget(name, element)
{
    readPictures(element);
    if (pictures.empty()) {
        // Without a picture there is nothing to show or to hover: the widget stays empty.
        logError("SmoothTextureIconWidget", "\"" + name + "\" has no Pictures/Picture with a textureId");
        return;
    }
    sprite = std::make_unique<GUI::SmoothTexture>(pictures.front(), 7.0f);
    border = Core::ResourceManagerImpl::instance().getTexture("ExtrasScreenSaverBorder", true);
    const TiXmlElement* position = element ? element->FirstChildElement("BorderPos") : nullptr;
    if (position) {
        // An absent attribute leaves its coordinate at the default.
        position->QueryIntAttribute("x", &borderPosition.x);
        position->QueryIntAttribute("y", &borderPosition.y);
    }
}

SmoothTextureIconWidget::~SmoothTextureIconWidget() = default;

void SmoothTextureIconWidget::readPictures(const TiXmlElement* element)
{
    const TiXmlElement* list = element ? element->FirstChildElement("Pictures") : nullptr;
    for (const TiXmlElement* picture = list ? list->FirstChildElement("Picture") : nullptr; picture;
         picture = picture->NextSiblingElement("Picture")) {
        const char* id = picture->Attribute("textureId");
        Render::Texture* texture = id ? Core::ResourceManagerImpl::instance().getTexture(id, true) : nullptr;
        // Pictures without an id or a texture are left out, so the list holds no null and the
        // other methods use its entries unchecked.
        if (texture)
            pictures.push_back(texture);
    }
}

void SmoothTextureIconWidget::MouseMove(const IPoint& point)
{
    if (pictures.empty())
        return;
    // The first picture decides the hover test whichever one is showing, so the hit area does not
    // change as the pictures cycle.
    hovered = !pictures.front()->isTransparentAt(point.x - position.x, point.y - position.y);
}

void SmoothTextureIconWidget::Update(float dt)
{
    if (!sprite)
        return;
    if (hovered) {
        // The step is scaled by dt: at 5 per second the veil is gone after 0.2 seconds.
        highlight = std::min(1.0f, highlight + kHighlightSpeed * dt);
        cycleTime += dt;
        if (cycleTime > kPictureTime) {
            // The index wraps, so three pictures run 0, 1, 2, 0. A single picture stays at 0.
            current = (current + 1) % static_cast<int>(pictures.size());
            cycleTime = 0.0f;
            sprite->SetTexture(pictures[static_cast<std::size_t>(current)]);
        }
    } else {
        highlight = std::max(0.0f, highlight - kHighlightSpeed * dt);
        cycleTime = 0.0f;
        // The texture is put back once, on the first update after the pointer leaves, and not on
        // each idle frame.
        if (current != 0) {
            current = 0;
            sprite->SetTexture(pictures.front());
        }
    }
    sprite->Update(dt);
}

int SmoothTextureIconWidget::veilAlpha() const
{
    if (highlight <= 0.0f)
        return 100;
    if (highlight >= 1.0f)
        return 0;
    // The fraction is cut: a highlight of 0.25 gives 75.
    return static_cast<int>(100.0f - 100.0f * highlight);
}

void SmoothTextureIconWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!sprite || !device)
        return;
    device->PushMatrix();
    // The origin moves to the widget, so the border position counts from the widget's corner too.
    device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    sprite->Draw(IPoint(0, 0));
    // The same shape untextured, in grey: the veil.
    device->EnableTexturing(false);
    Render::BeginColor(Color(50, 50, 50, static_cast<unsigned char>(veilAlpha())));
    sprite->Draw(IPoint(0, 0));
    Render::EndColor();
    // The border needs texturing again. It comes last and so lies above the veil, undimmed.
    device->EnableTexturing(true);
    if (border)
        border->Draw(borderPosition.x, borderPosition.y);
    device->PopMatrix();
}

void SmoothTextureIconWidget::AcceptMessage(const Message& message)
{
    IGameInfo* variables = IGameInfo::instance();
    // The character is promoted to int, so the data is compared with the key's decimal code and
    // not with the letter.
    if (message.getPublisher() == "KeyPress" && message.getData() == std::to_string('r') && variables
        && variables->getGlobalBool("DevMode", false))
        Core::GUIManager::ReloadLayers("BonuseWidget_GUI.xml");
}
