/*
 * Joins a picture button, a tooltip and a set of links. Mouse moves reach the button first, and
 * its hover flag then shows or hides the tooltip; a press and release over the button opens a
 * random link. If the settings lack a part, the constructor stops before either the button or the
 * tooltip is made.
 */
#include "Bonus/KuvoButton.h"

#include "Bonus/KuvoDescription.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "Shop/MyToolTip.h"
#include "Xml/Attributes.h"

KuvoButton::KuvoButton(GUI::Widget* widget, const rapidxml::xml_node<char>* element)
    : KuvoBaseItem(widget, element),
      frame(Core::ResourceManagerImpl::instance().getTexture("Kuvo_TryButtonRamka", true))
{
    const rapidxml::xml_node<char>* textures = element->first_node("Textures");
    description = ReadKuvoDescription(element, "the try button");
    if (!textures || !description) {
        logError("MoreGames", "the try button lacks \"Textures\" or \"Description\" and is not shown");
        return;
    }
    // The order fixes the indexes used below: 0 normal, 1 active, 2 pressed. The button gets plain
    // pointers, so the pictures must stay in the list as long as it uses them.
    for (const char* look : {"normal", "active", "pressed"}) {
        pictures.push_back(LoadKuvoTexture(Xml::getStringAttribute(textures, look, "")));
    }
    handButton = std::make_unique<HandButtonWithBlick>("KuvoButton", widget, 408, 49, pictures[0].get(),
                                                       pictures[1].get(), pictures[2].get(), nullptr);
    toolTip = std::make_unique<MyToolTip>("EmptyText", IPoint(0, 0), IPoint(0, 0), 200, "#QuestTooltipTexture", true);
    toolTip->SetText(description.get());
    const IPoint size = description->getSize();
    // The text's size centres the tooltip on the button's x, less 15, and lifts it by the text's
    // height and 10. With the button at (408, 49) and a text of 200 by 60 that gives (293, 119).
    toolTip->SetPosition(IPoint(handButton->x - size.x / 2 - 15, handButton->y + size.y + 10));
    toolTip->SetWaitTime(0.0f);
}

KuvoButton::~KuvoButton() = default;

void KuvoButton::Update(float dt)
{
    if (!isComplete())
        return;
    handButton->Update(dt);
    toolTip->Update(dt);
}

void KuvoButton::MouseMove(const IPoint& point)
{
    if (!isComplete())
        return;
    handButton->MouseMove(point, nullptr);
    // Show and Hide are called only when the hover and the tooltip disagree, not again on each
    // move.
    if (handButton->hovered && !toolTip->IsShown())
        toolTip->Show(false);
    else if (!handButton->hovered && toolTip->IsShown())
        toolTip->Hide(0.0f);
}

bool KuvoButton::MouseDown(const IPoint& point)
{
    if (!isComplete() || !handButton->MouseDown(point))
        return false;
    pressed = true;
    return true;
}

void KuvoButton::MouseUp(const IPoint& point)
{
    if (!isComplete())
        return;
    handButton->MouseUp(point);
    // Runs after the button has handled the release. The press must have been taken here and the
    // mouse must still be over the button; the flag is cleared in either case.
    if (handButton->hovered && pressed)
        OpenRandomKuvoLink(links);
    pressed = false;
}

bool KuvoButton::IsHovered() const
{
    // The pointer is tested because a button with incomplete settings has no hand button.
    return handButton && handButton->hovered;
}

void KuvoButton::Draw()
{
    if (!isComplete())
        return;
    if (frame)
        frame->DrawAtPoint(IPoint(268, 12));
    handButton->Draw(IPoint(0, 0), 1.0f);
    // Drawn last so that the tooltip lies over the button and its frame.
    toolTip->Draw();
}
