/*
 * Shows a window onto a list of strings and slides it by one line on request. The current item is
 * first plus currentIndex, where first is the item at the top of the window, so code that moves
 * one must adjust the other to keep the selection. A scroll message hands the slide to a
 * controller, which sets the drawing offset on its updates and moves first only at the end.
 * Messages change the items and the selection, and drawing reads the result.
 */
#include "GUI/Lists/TextList.h"

#include "Core/App/ControllerManager.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/InputLimits.h"
#include "GUI/Lists/ActiveTextListItemController.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <algorithm>

namespace GUI {

namespace {

constexpr float kScrollSeconds = 0.2f;

} // namespace

// --- Scroll step ------------------------------------------------------------------------------------

TextList::ScrollTextController::ScrollTextController(TextList* list, int direction, float duration)
    : IController("ScrollTextController"), list(list), listLife(list->lifeLink()), direction(direction),
      duration(duration)
{
    // Set from construction until the step is complete, so that ScrollUp and ScrollDown start no
    // second slide in between.
    list->scrolling = true;
}

void TextList::ScrollTextController::Update(float dt)
{
    // The raw list pointer may be used only while this link lives.
    if (listLife.expired())
        return;
    // Halfway through a step of 52 the offset is 26 and the alpha 127. The first update runs at
    // time 0, and an offset of 0 would mean "no slide" to Draw, so it is raised to 1.
    int offset = static_cast<int>(time / duration * static_cast<float>(list->step));
    if (offset == 0)
        offset = 1;
    list->scrollAlpha = static_cast<int>(time / duration * 255.0f);
    list->scrollOffset = direction == 0 ? -offset : offset;
    time += dt;
}

bool TextList::ScrollTextController::IsFinished()
{
    if (listLife.expired())
        return true;
    if (duration > time)
        return false;
    // The step is completed here rather than in Update, so this query changes the list: another
    // call after it has returned true would move the window again.
    list->scrollOffset = 0;
    if (direction == 0)
        list->first -= 1;
    else
    {
        list->first += 1;
        // Keeps the same item current: first 2 with index 1 becomes first 3 with index 0, both
        // item 3. After more steps the index may be negative, which means the current item lies
        // above the window.
        list->currentIndex -= 1;
    }
    list->scrolling = false;
    list->updateButtons();
    return true;
}

// --- The list -----------------------------------------------------------------------------------------

TextList::TextList(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        readElement(child);
    if (Xml::hasAttribute(element, "width"))
        setRect(IRect(position.x, position.y, Xml::getIntAttribute(element, "width"), height));
    // The line step and the window's line count multiply into positions: keep both where that
    // product cannot overflow, whatever the layer file says.
    const int readStep = Xml::getIntAttribute(element, "step", step);
    // A refused value leaves the default in place, here and for the line count below.
    if (Core::checkRange("List " + name + " step", readStep, -Core::kLargestCoordinate, Core::kLargestCoordinate))
        step = readStep;
    const int readCount = Xml::getIntAttribute(element, "numOfItems", numOfItems);
    if (Core::checkRange("List " + name + " numOfItems", readCount, 0, kLargestWindow))
        numOfItems = readCount;
}

void TextList::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "items")
    {
        for (const TiXmlElement* item = child->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
            if (const TiXmlNode* content = item->FirstChild())
                items.push_back(content->ValueStr());
    }
    else if (tag == "font")
    {
        normalFont = Xml::getStringAttribute(child, "normal", normalFont);
        activeFont = Xml::getStringAttribute(child, "active", activeFont);
    }
    else if (tag == "buttonScrollUp" && child->GetText())
        buttonScrollUp = child->GetText();
    else if (tag == "buttonScrollDown" && child->GetText())
        buttonScrollDown = child->GetText();
}

void TextList::startScroll(int direction)
{
    Core::controllerManager.addController(new ScrollTextController(this, direction, kScrollSeconds));
}

void TextList::updateButtons()
{
    if (buttonScrollUp.empty() && buttonScrollDown.empty())
        return;
    // Looked up by name on each call; a missing layer or button is passed over.
    Layer* layer = layerName.empty() ? nullptr : Core::GUIManager::getLayer(layerName);
    if (!layer)
        return;
    auto tell = [layer](const std::string& widgetName, bool active) {
        if (widgetName.empty())
            return;
        if (Widget* button = layer->getWidget(widgetName))
            button->AcceptMessage(Message("Active", active ? 1 : 0));
    };
    // With 10 items and a window of 3, down is active up to first 6 and off at 7. A list shorter
    // than the window makes the right side negative, so down stays off.
    tell(buttonScrollDown, first < itemCount() - numOfItems);
    tell(buttonScrollUp, first != 0);
}

void TextList::selectText(const std::string& value)
{
    // Takes the first match, so a later duplicate cannot be selected by its text.
    const auto found = std::find(items.begin(), items.end(), value);
    if (found == items.end())
        return;
    const int k = static_cast<int>(found - items.begin());
    // The item becomes the bottom line, or the top part of the window fills from the start.
    first = k - numOfItems + 1;
    currentIndex = numOfItems - 1;
    // With a window of 3, item 5 gives first 3 and index 2, while item 1 gives first -1, which
    // becomes 0 with index 1.
    if (first < 0)
    {
        first = 0;
        currentIndex = k;
    }
}

void TextList::deleteAt(int index)
{
    if (index < 0 || index >= itemCount())
        return; // no item there: nothing to delete
    items.erase(items.begin() + index);
    // Must be handled apart: the position chosen below would be -1 in an empty list.
    if (items.empty())
    {
        first = 0;
        currentIndex = 0;
        return;
    }
    // The item that followed it, or the new last one; selected by position, so a duplicate text
    // elsewhere in the list is not taken for it.
    const int k = std::min(index, itemCount() - 1);
    // Deleting the last of 5 items in a window of 3 gives k 3, first 1 and index 2. The selection
    // moves to the deleted place even if another item was current.
    first = std::max(0, k - numOfItems + 1);
    currentIndex = k - first;
}

void TextList::AcceptMessage(const Message& message)
{
    // Commands that reach the end refresh the scroll buttons; those that return early leave them
    // as they are until the next refresh.
    const std::string command = message.getPublisher();
    const int current = first + currentIndex;
    if (command == "ScrollUp")
    {
        if (first > 0 && !scrolling)
        {
            // During the slide Draw counts lines from first - 1, so the current item is one line
            // further down. When the step ends first drops by one and the raised index is right
            // again.
            currentIndex += 1;
            startScroll(0);
        }
    }
    else if (command == "ScrollDown")
    {
        if (first < itemCount() - numOfItems && !scrolling)
            startScroll(1);
    }
    else if (command == "Add")
        items.push_back(message.getData());
    else if (command == "Set")
    {
        ActiveTextListItemController::ensureCreated();
        selectText(message.getData());
    }
    else if (command == "UpdateCurrentItem")
    {
        // The selection can point past the items, for instance in an empty list.
        if (current >= 0 && current < itemCount())
            items[current] = message.getData();
        return;
    }
    else if (command == "Clear")
    {
        items.clear();
        first = 0;
        currentIndex = 0;
        return;
    }
    else if (command == "DeleteFromIndex")
    {
        deleteAt(message.getIntegerParam());
        return;
    }
    else if (command == "Delete")
    {
        const auto found = std::find(items.begin(), items.end(), message.getData());
        if (found != items.end())
            deleteAt(static_cast<int>(found - items.begin()));
        return;
    }
    else if (command != "UpdateButtons")
        return;
    updateButtons();
}

Message TextList::QueryState(const Message& message)
{
    const int current = first + currentIndex;
    if (message.is("CurrentItem"))
        return Message(name, current >= 0 && current < itemCount() ? items[current] : std::string());
    // Counted from the start of the list, not from the top of the window.
    if (message.is("CurrentIndex"))
        return Message(name, items.empty() ? -1 : current);
    return Message();
}

int TextList::lineAt(const IPoint& point) const
{
    for (int i = 0; i < numOfItems; ++i)
    {
        // Lines run toward smaller y and are centred on position.x. Their areas are one pixel
        // shorter than the step, so that neighbours do not overlap.
        const IRect line(position.x - width / 2, position.y - i * step, width, step - 1);
        if (line.Contains(point))
            return first + i < itemCount() ? i : -1;
    }
    return -1;
}

bool TextList::MouseDown(const IPoint& point)
{
    Widget::MouseDown(point);
    const int line = lineAt(point);
    if (line < 0)
        return false;
    currentIndex = line;
    return true;
}

void TextList::MouseDoubleClick(const IPoint& point)
{
    // The line is selected before the message goes out, so a script that reacts by asking for
    // "CurrentItem" gets the clicked one.
    if (MouseDown(point))
        Core::MessageManagerImpl::putMessage(Message(name, "DoubleClick"));
}

void TextList::Draw()
{
    int start = first;
    int lines = numOfItems;
    float offset = 0.0f;
    // A slide shows parts of two edge lines, so one more line than the window holds is drawn.
    if (scrollOffset != 0)
        lines = numOfItems + 1;
    // Sliding up, the extra line is the one above the window: drawing starts one item earlier and
    // one step higher, and the negative scrollOffset brings it down into place.
    if (scrollOffset < 0)
    {
        start = first - 1;
        offset = static_cast<float>(step);
    }
    for (int i = 0; i < lines; ++i)
    {
        const int item = start + i;
        if (item >= itemCount())
            break;
        // The start is -1 if first was set to 0 during a slide up; that line is skipped but still
        // takes its step.
        if (item >= 0)
            drawLine(item, i, offset, lines);
        offset -= static_cast<float>(step);
    }
}

void TextList::drawLine(int item, int line, float offset, int lines)
{
    ::Render::BindFont(normalFont);
    ::Render::BeginColor(color);
    // The line coming into the window fades in while the one leaving fades out.
    const float progress = static_cast<float>(scrollAlpha) / 255.0f;
    float alpha = 1.0f;
    if (scrollOffset != 0 && (line == 0 || line == lines - 1))
    {
        // Sliding down, the bottom line enters and the top one leaves; sliding up it is the
        // reverse. At a quarter of the way they have alpha of about 0.25 and 0.75.
        const bool enters = (scrollOffset > 0) == (line == lines - 1);
        alpha = enters ? progress : 1.0f - progress;
    }
    const bool isCurrent = line == currentIndex;
    if (isCurrent)
        ::Render::BindFont(activeFont);
    const IPoint at = position + IPoint(0, scrollOffset + static_cast<int>(offset));
    ::Render::BeginAlpha(alpha);
    ::Render::PrintString(at, items[item], 1.0f, 2, false, true);
    ::Render::EndAlpha();
    const ActiveTextListItemController* glow = ActiveTextListItemController::instance();
    // There is no glow until some list has been told "Set".
    if (isCurrent && glow && ::Render::device)
    {
        // The glow is a second, additive print of the same text, scaled by the list's own alpha so
        // that a faint list glows faintly. The blend mode is then put back for the lines that
        // follow.
        const int glowAlpha = static_cast<int>(color.alpha / 255.0f * static_cast<float>(glow->getGlowAlpha()));
        ::Render::device->SetBlendMode(::Render::BLEND_ADD);
        ::Render::BeginAlpha(static_cast<float>(glowAlpha) / 255.0f);
        ::Render::PrintString(at, items[item], 1.0f, 2, false, true);
        ::Render::EndAlpha();
        ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
    }
    ::Render::EndColor();
}

} // namespace GUI
