/*
 * Runs one hint window: messages set its text, place and phase, Layout turns these into sizes,
 * Update turns the clock into scale and alpha, and Draw uses the results. Construction only looks
 * the text up, so a message that runs Layout, such as "Init", has to come before the window has a
 * size. All animation derives from the one running time, with hiding measured from the moment it
 * was asked for.
 */
#include "Quests/HelpFade.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/HelpXml.h"
#include "Render/ColorStack.h"
#include "Render/NineSlice.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"

#include <algorithm>

namespace {

// The text's room inside the frame before pictures are added.
constexpr HelpFade::Margins kBaseMargins {25, 25, 0, 40};

void fadeMove(float x, float y)
{
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

} // namespace

HelpFade::HelpFade()
{
    // The keys are evenly spaced, so the overshoot to 1.1 falls halfway, 0.15 seconds in.
    for (float key : {0.5f, 1.1f, 1.0f})
        pop.addKey(key);
    pop.CalculateGradient(false);
    scale = pop.getGlobalFrame(0.0f);
}

// Delegating first builds the pop curve, so it is there even when the element is null.
HelpFade::HelpFade(const rapidxml::xml_node<char>* element) : HelpFade()
{
    windowTexture = Core::ResourceManagerImpl::instance().getTexture("#HelpWindow", true);
    if (!element)
        return;
    minWidth = HelpXml::integer(element, "minWidth", 0);
    // A "pos" with only one coordinate is ignored and the position stays at (-1, -1).
    if (const auto* pos = element->first_node("pos"); pos && pos->first_attribute("x") && pos->first_attribute("y"))
        position = IPoint(HelpXml::integer(pos, "x", -1), HelpXml::integer(pos, "y", -1));
    for (const auto* image = element->first_node("image"); image; image = image->next_sibling("image"))
        images.emplace_back(image);
    for (const auto* arrow = element->first_node("arrow"); arrow; arrow = arrow->next_sibling("arrow"))
        arrows.emplace_back(arrow);
    setTextId(HelpXml::text(element, "textId"));
}

void HelpFade::setTextId(const std::string& id)
{
    // One leading '#' is dropped, so "#Hint" and "Hint" name the same text.
    const std::string plain = !id.empty() && id[0] == '#' ? id.substr(1) : id;
    text = plain.empty() ? nullptr : Core::ResourceManagerImpl::instance().getText(plain);
}

void HelpFade::AcceptMessage(const Message& message)
{
    if (message.is("Hide")) {
        // A repeated "Hide" must not move hideStart, or the closing would start over.
        if (!hiding) {
            hiding = true;
            hideStart = time;
        }
    } else if (message.is("Init")) {
        // Rewinds everything the clock drives, so a finished window can be shown again; alpha 0
        // keeps it invisible until the next Update.
        time = 0.0f;
        hiding = false;
        hideStart = -1.0f;
        finished = false;
        scale = 1.0f;
        alpha = 0.0f;
        Layout();
    } else if (message.is("SetTextId")) {
        setTextId(message.getData());
        Layout();
    } else if (message.is("SetPos")) {
        VariableSet variables = message.getVariables();
        const IPoint at = variables.getPoint("Pos");
        // A script's point far off any screen would overflow the layout's sums.
        if (!ShellWidgets::coordinateInRange("HelpFade SetPos x", at.x)
            || !ShellWidgets::coordinateInRange("HelpFade SetPos y", at.y))
            return;
        position = at;
        Layout();
    }
}

void HelpFade::Layout()
{
    // Without a text the sizes of the last layout stay as they were.
    if (!text)
        return;
    int up = 0;
    int down = 0;
    int right = 0;
    for (const HelpImage& image : images) {
        if (image.state == "up")
            up = std::max(up, image.pictureHeight());
        else if (image.state == "down")
            down = std::max(down, image.pictureHeight());
        else if (image.state == "right")
            right = std::max(right, image.pictureWidth());
    }
    // Starts from the base each time, since adding to the old margins would widen the window with
    // every layout.
    margins = kBaseMargins;
    margins.right += right;
    margins.lower += down;
    margins.upper += up;
    const IPoint textSize = text->getSize();
    width = textSize.x + margins.left + margins.right;
    // A text of 200 by 20 with one "up" picture 50 high gives a width of 250 and a height of 20 +
    // 0 + 90 = 110.
    height = std::max(textSize.y + margins.lower + margins.upper, kLeastHeight);
    pivot = IPoint(position.x + width / 2, position.y + height / 2);
    width = std::max(width, minWidth);
}

void HelpFade::Update(float dt)
{
    time += dt;
    float t = time;
    if (hiding && !finished) {
        // The step that ends the hiding keeps the last scale and alpha; the next one sets both to
        // 0 through the last branch.
        if (time > hideStart + kPopTime) {
            finished = true;
            return;
        }
        // Time runs backwards while hiding: asked for at 2.0, the step at 2.1 has t 0.2, so alpha
        // is about 0.67.
        t = hideStart + kPopTime - time;
    }
    const float u = t / kPopTime;
    if (u < 1.0f) {
        scale = pop.getGlobalFrame(u);
        alpha = u;
    } else {
        scale = alpha = finished ? 0.0f : 1.0f;
    }
}

// The point at the pivot stays still while everything drawn afterwards grows or shrinks around it.
void HelpFade::scaleAboutPivot() const
{
    fadeMove(static_cast<float>(pivot.x), static_cast<float>(pivot.y));
    Render::device->ScaleUniform(scale);
    fadeMove(static_cast<float>(-pivot.x), static_cast<float>(-pivot.y));
}

void HelpFade::Draw()
{
    if (!Render::device)
        return;
    Render::BeginAlpha(alpha);
    Render::device->PushMatrix();
    scaleAboutPivot();
    fadeMove(static_cast<float>(position.x), static_cast<float>(position.y));
    drawFrame();
    for (const HelpArrow& arrow : arrows)
        arrow.Draw(width, height);
    for (const HelpImage& image : images)
        image.Draw();
    Render::device->PopMatrix();
    // The text is placed in overlay coordinates, not window ones, so the matrix is rebuilt with
    // the scale but without the move to position.
    Render::device->PushMatrix();
    scaleAboutPivot();
    drawText();
    Render::device->PopMatrix();
    Render::EndAlpha();
}

void HelpFade::drawFrame() const
{
    static const Render::NineSliceBorders kHelpWindowBorders {kBorderLeft, kBorderRight, kBorderLower, kBorderUpper};
    // The height is -1 until a layout with a text has run, so no frame is drawn before that.
    if (width > 0 && height > 0)
        Render::DrawNineSlice(windowTexture, IRect(0, 0, width, height), kHelpWindowBorders);
}

void HelpFade::drawText() const
{
    if (!text)
        return;
    const int textHeight = text->getSize().y;
    // The middle of the room between the side margins: width 250, left 25 and right 65 give (250 -
    // 65 + 25) / 2 = 105.
    const int x = position.x + (width - margins.right + margins.left) / 2;
    // Centred on the full height, whatever the upper and lower margins: height 110 and a text 20
    // high give 55 + 10 = 65.
    const int y = position.y + height / 2 + textHeight / 2;
    text->Draw(static_cast<float>(x), static_cast<float>(y));
}
