/*
 * Shows a window of up to numOfItems rows onto a list of strings, with one current row and
 * animated scrolling by a single row. Script messages change the items and the window, whose
 * bounds first and last are both inclusive, and a click changes only current. A scroll moves the
 * bounds at once and lets the picture catch up: Update advances the clock, applyScroll turns it
 * into an offset and two alphas, and Draw adds the leaving row until the time is up.
 */
#include "Shell/Widgets/ListBox.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <boost/variant/get.hpp>
#include <cmath>

using namespace ShellWidgets;

ListBox::ListBox(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    // The leaving row fades out over the first 40 % of a scroll, the arriving one in over the last 40 %.
    fadeIn.addKey(0.0f, 0.0f);
    // This middle key holds the arriving row at zero for the first 60 % of the time, so it starts
    // to appear only after the leaving row is gone at 40 %.
    fadeIn.addKey(0.6f, 0.0f);
    fadeIn.addKey(1.0f, 1.0f);
    fadeIn.CalculateGradient(false);
    fadeOut.addKey(0.0f, 1.0f);
    fadeOut.addKey(0.4f, 0.0f);
    fadeOut.addKey(1.0f, 0.0f);
    fadeOut.CalculateGradient(false);
    if (!element)
        return;
    const std::string what = "ListBoxGrendow " + name;
    readCoordinate(element, "width", rowWidth, what);
    readCoordinate(element, "step", step, what);
    // Read into a copy, so a value out of range leaves the member's default untouched.
    int rows = numOfItems;
    // A window taller than a thousand rows is no list a screen can show.
    if (ReadXmlIntAttribute(element, "numOfItems", rows) && Core::checkRange(what + " numOfItems", rows, 1, 1000))
        numOfItems = rows;
    readNumber(element, "changeTime", changeTime, 0.0f, 3600.0f, what);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        readElement(child);
    // The list stays usable for messages, but Draw shows nothing while either font name is empty.
    if (normalFont.empty() || activeFont.empty())
        contentError("ListBoxGrendow " + name, "needs a \"font\" element with \"normal\", \"active\" and \"align\"");
}

void ListBox::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "buttons")
    {
        ReadXmlStringAttribute(child, "up", upButtonName);
        ReadXmlStringAttribute(child, "down", downButtonName);
    }
    else if (tag == "font")
    {
        ReadXmlStringAttribute(child, "normal", normalFont);
        ReadXmlStringAttribute(child, "active", activeFont);
        std::string alignment;
        ReadXmlStringAttribute(child, "align", alignment);
        // Only the exact text "left" gives 0; a missing or different alignment gives 2.
        align = alignment == "left" ? 0 : 2;
    }
    else if (tag == "glow")
    {
        const std::string what = "ListBoxGrendow " + name + " glow";
        readNumber(child, "maxAlpha", glowMax, 0.0f, 1.0f, what);
        readNumber(child, "minAlpha", glowMin, 0.0f, 1.0f, what);
        readNumber(child, "frequency", glowFrequency, -1000.0f, 1000.0f, what);
    }
}

// Makes the first entry equal to the text current and moves the window just far enough to show it.
// With 5 rows, window 0..4 and entry 8 chosen, first becomes 8 + 1 - 5 = 4 and last 8.
void ListBox::SetCurrent(const std::string& text)
{
    const auto found = std::find(items.begin(), items.end(), text);
    // An unknown text leaves current at count(), one past the end, and the window where it was.
    current = static_cast<int>(found - items.begin());
    if (found == items.end())
        return;
    if (current < first)
        first = current;
    else if (current > last)
        first = std::max(0, current + 1 - numOfItems);
    first = std::max(first, 0);
    // Cut at the last entry, so a list shorter than the window has fewer rows: 3 entries with
    // first 0 give last 2.
    last = std::min(first + numOfItems - 1, count() - 1);
}

void ListBox::updateButtons()
{
    Layer* layer = layerName.empty() ? nullptr : Core::GUIManager::getLayer(layerName);
    if (!layer)
        return;
    // Looked up on every update rather than kept: a reloaded layer makes new buttons.
    GUI::Widget* up = upButtonName.empty() ? nullptr : layer->getWidget(upButtonName);
    GUI::Widget* down = downButtonName.empty() ? nullptr : layer->getWidget(downButtonName);
    // Both buttons go inactive when everything fits; otherwise they follow the current entry, not
    // the edges of the window.
    const bool scrolls = count() > numOfItems;
    if (up)
        up->AcceptMessage(Message("Active", scrolls && current != 0 ? 1 : 0));
    if (down)
        down->AcceptMessage(Message("Active", scrolls && current < count() - 1 ? 1 : 0));
}

void ListBox::startScroll(int state)
{
    scrollState = state;
    scrollTime = 0.0f;
    // Applied at time 0 as well, so a Draw before the next Update already has the starting offset
    // and alphas.
    applyScroll(0.0f);
}

void ListBox::applyScroll(float t)
{
    // This clamp takes the bounds first and the value last, unlike std::clamp.
    const float in = math::clamp(0.0f, 1.0f, fadeIn.getValue(t));
    const float out = math::clamp(0.0f, 1.0f, fadeOut.getValue(t));
    if (scrollState == ScrollingUp)
    {
        // The bounds have already moved up, so the rows start one step higher, where they stood
        // before, and sink into place as t reaches 1.
        scrollOffset = static_cast<float>(step) * (1.0f - t);
        firstAlpha = in;
        lastAlpha = out;
    }
    else
    {
        // Here the leaving row still holds the top place, so the offset grows from 0 to one full
        // step.
        scrollOffset = static_cast<float>(step) * t;
        firstAlpha = out;
        lastAlpha = in;
    }
}

void ListBox::deleteItem(const std::string& text)
{
    // Removes every entry equal to the text, not just one.
    items.erase(std::remove(items.begin(), items.end(), text), items.end());
    if (items.empty())
    {
        // Nothing left to show or to be current.
        current = -1;
        // A negative first stops Draw, and with last at -2 the row loop of MouseDown does not run.
        first = -1;
        last = -2;
        return;
    }
    // The window hung over the end. With 10 entries and window 5..9, deleting one leaves 9, so the
    // window becomes 4..8 and a current of 9 becomes 8.
    if (last >= count())
    {
        first = std::max(0, first - 1);
        last -= 1;
        if (current > last)
            current = last;
    }
    current = math::clamp(0, count() - 1, current);
    // Recomputes the window for the new count; among equal texts the earliest becomes current.
    SetCurrent(items[static_cast<std::size_t>(current)]);
}

void ListBox::renameItem(const Message& message)
{
    // Both names must be strings; anything else is a script's mistake, logged and skipped.
    const VariableSet::Map& values = message.getVariables().values();
    const auto oldItem = values.find("oldItem");
    const auto newItem = values.find("newItem");
    const std::string* oldText = oldItem == values.end() ? nullptr : boost::get<std::string>(&oldItem->second);
    const std::string* newText = newItem == values.end() ? nullptr : boost::get<std::string>(&newItem->second);
    if (!oldText || !newText)
    {
        contentError("ListBoxGrendow " + name, "\"Rename\" needs the strings \"oldItem\" and \"newItem\"");
        return;
    }
    // Renames every equal entry. Count, current and window stay the same, which is why "Rename"
    // needs no button update.
    std::replace(items.begin(), items.end(), *oldText, *newText);
}

void ListBox::AcceptMessage(const Message& message)
{
    const std::string command = message.getPublisher();
    if (command == "Add")
        items.push_back(message.getData());
    else if (command == "Set")
        SetCurrent(message.getData());
    else if (command == "ScrollDown")
    {
        // One row at a time: a request during a running scroll is dropped, not queued.
        if (scrollState != Idle || last + 1 >= count())
            return;
        ++first;
        ++last;
        startScroll(ScrollingDown);
        // Keeps the current entry in view: when the window goes from 0..4 to 1..5, a current of 0
        // becomes 1.
        current = std::max(current, first);
    }
    else if (command == "ScrollUp")
    {
        if (scrollState != Idle || first <= 0)
            return;
        --first;
        --last;
        startScroll(ScrollingUp);
        if (current > last)
            current = last;
    }
    else if (command == "Delete")
        deleteItem(message.getData());
    else if (command == "Rename")
    {
        renameItem(message);
        return;
    }
    else
        return;
    updateButtons();
}

Message ListBox::QueryState(const Message& message)
{
    if (message.is("size"))
        return Message(name, count());
    if (message.is("CurrentItem"))
        return Message(name, hasCurrent() ? items[static_cast<std::size_t>(current)] : std::string());
    return Message();
}

bool ListBox::MouseDown(const IPoint& point)
{
    // The rows are drawn shifted during a scroll, so the fixed bands below would pick the wrong
    // one.
    if (scrollState != Idle)
        return false;
    for (int index = std::max(first, 0), k = 0; index <= last && index < count(); ++index, ++k)
    {
        // Each row owns a band of exactly step units around its y. At y 300 with step 20 the first
        // covers 290 to 309 and the next 270 to 289, without gap or overlap.
        const int bottom = position.y - step / 2 - k * step;
        const bool inside = point.x >= position.x && point.x <= position.x + rowWidth && point.y >= bottom
                            && point.y <= bottom + step - 1;
        if (inside)
        {
            current = index;
            return true;
        }
    }
    return false;
}

void ListBox::MouseDoubleClick(const IPoint& point)
{
    // A double click during a scroll or beside the rows posts nothing; otherwise the row is
    // current before the message goes out.
    if (MouseDown(point))
        Core::MessageManagerImpl::putMessage(Message(name, "DoubleClick"));
}

void ListBox::Update(float dt)
{
    glowTime += dt;
    if (scrollState == Idle)
        return;
    scrollTime += dt;
    if (scrollTime > changeTime)
    {
        scrollState = Idle;
        scrollTime = 0.0f;
        scrollOffset = 0.0f;
        return;
    }
    // A change time of 0 with a dt of 0 gets this far, so the division is avoided and the scroll
    // shown as complete.
    applyScroll(changeTime > 0.0f ? scrollTime / changeTime : 1.0f);
}

void ListBox::drawRow(int index, float y)
{
    const std::string& item = items[static_cast<std::size_t>(index)];
    const bool isCurrent = index == current;
    ::Render::BindFont(isCurrent ? activeFont : normalFont);
    ::Render::PrintStringF(static_cast<float>(position.x), y, item, 1.0f, align, true);
    // With both glow limits at zero the glow is off and the second, additive print is spared.
    if (!isCurrent || (glowMin == 0.0f && glowMax == 0.0f) || !::Render::device)
        return;
    // Maps the sine from -1..1 to 0..1. With limits 0.2 and 0.8, a sine of 0 gives 0.5 and so an
    // alpha of 0.5.
    const float wave = math::clamp(0.0f, 1.0f, (std::sin(glowFrequency * glowTime) + 1.0f) / 2.0f);
    ::Render::device->SetBlendMode(::Render::BLEND_ADD);
    ::Render::BeginAlpha(glowMin + (glowMax - glowMin) * wave);
    ::Render::PrintStringF(static_cast<float>(position.x), y, item, 1.0f, align, true);
    ::Render::EndAlpha();
    ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
}

void ListBox::Draw()
{
    if (first < 0 || normalFont.empty() || activeFont.empty() || !::Render::device)
        return;
    const bool scrolling = scrollState != Idle;
    // During a scroll one extra row is drawn, the leaving one. After scrolling down to window 3..7
    // rows 2 to 7 appear: row 2 fades out with firstAlpha and row 7 in with lastAlpha.
    const int from = scrolling && scrollState == ScrollingDown ? first - 1 : first;
    const int to = std::min(scrolling && scrollState == ScrollingUp ? last + 1 : last, count() - 1);
    if (scrolling)
    {
        ::Render::device->PushMatrix();
        ::Render::device->Translate(math::Vector3(0.0f, scrollOffset, 0.0f));
    }
    for (int index = std::max(from, 0); index <= to; ++index)
    {
        // Places count from the first row drawn, not from first, so the extra row above takes the
        // top place and scrollOffset moves all of them together.
        const float y = static_cast<float>(position.y - (index - from) * step);
        const float alpha = !scrolling ? 1.0f : index == from ? firstAlpha : index == to ? lastAlpha : 1.0f;
        ::Render::BeginAlpha(alpha);
        drawRow(index, y);
        ::Render::EndAlpha();
    }
    if (scrolling)
        ::Render::device->PopMatrix();
}
