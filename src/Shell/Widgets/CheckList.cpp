/*
 * Lists value and remark pairs over the whole screen and hands the clicked value to a script.
 * MouseMove stores the entry under the pointer in selected, and MouseDown and Draw use that index,
 * so a click acts on what the last move picked. Draw and rowAt must keep the same layout
 * arithmetic, with skip as the index of the first entry drawn.
 */
#include "Shell/Widgets/CheckList.h"

#include "Core/Util/Parse.h"
#include "Lua/CallLuaFunction.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/TinyXml.h"

#include <algorithm>
#include <boost/variant/get.hpp>
#include <cmath>

CheckList::CheckList(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    if (!element)
        return;
    ReadXmlStringAttribute(element, "script", script);
    for (const TiXmlElement* item = element->FirstChildElement("item"); item; item = item->NextSiblingElement("item"))
    {
        std::string value;
        std::string extra;
        if (!ReadXmlStringAttribute(item, "value", value))
        {
            ShellWidgets::contentError("CheckList " + name, "an \"item\" without \"value\" is skipped");
            continue;
        }
        ReadXmlStringAttribute(item, "dop", extra);
        rows.emplace_back(value, extra);
    }
}

void CheckList::AcceptMessage(const Message& message)
{
    if (message.is("SwitchMode"))
        shown = !shown;
    else if (message.is("Clear"))
        rows.clear();
    else if (message.is("AddItem"))
    {
        const VariableSet::Map& values = message.getVariables().values();
        const auto dop = values.find("dop");
        // The pointer form of boost::get gives null for a value of another type instead of
        // throwing, so such a remark is simply left empty.
        const std::string* extra = dop == values.end() ? nullptr : boost::get<std::string>(&dop->second);
        rows.emplace_back(message.getData(), extra ? *extra : std::string());
    }
}

// Example: the point (200, 500) gives column floor(180 / 160) = 1 and row floor(50 / 20) = 2, so
// entry 23 + 2 = 25 plus skip. The result can lie beyond the last entry, since the number of rows
// is not looked at here; callers must check it.
int CheckList::rowAt(const IPoint& point) const
{
    // Each row owns a band 20 units high centred on its text, each column 160 units from x 20.
    const int column = static_cast<int>(std::floor((point.x - (kFirstColumnX - 20)) / static_cast<float>(kColumnStep)));
    const int row = static_cast<int>(std::floor((kFirstRowY + kRowStep / 2 - point.y) / static_cast<float>(kRowStep)));
    // Flooring matters for this test: x 10 gives -10 / 160, which floors to -1 and is rejected,
    // where a plain cast would give column 0.
    if (column < 0 || row < 0 || row >= kRowsPerColumn)
        return -1;
    return column * kRowsPerColumn + row + skip;
}

void CheckList::MouseMove(const IPoint& point) { selected = rowAt(point); }

void CheckList::MouseWheel(int steps)
{
    // Positive steps go back towards the start and stop there: two steps from skip 15 give max(0,
    // -5) = 0.
    if (shown)
        skip = std::max(0, skip - 10 * steps);
}

bool CheckList::MouseDown(const IPoint& point)
{
    if (!shown)
        return false;
    // The index may be past the end, from an empty spot or because "Clear" came after the last
    // move.
    if (selected >= 0 && selected < static_cast<int>(rows.size()))
    {
        // Hidden before the call, so a "SwitchMode" sent by the script opens the list again.
        shown = false;
        CallLuaFunctionWithString(script.c_str(), rows[static_cast<std::size_t>(selected)].first);
    }
    // The open list takes every click: nothing below it reacts.
    return true;
}

void CheckList::Draw()
{
    if (!shown || !::Render::device)
        return;
    ::Render::device->EnableTexturing(false);
    ::Render::BeginColor(Color(0, 0, 0, 140));
    ::Render::DrawRect(IRect(0, 0, 800, 600));
    ::Render::EndColor();
    ::Render::device->EnableTexturing(true);
    // Without the font only the dimmed background appears.
    if (!::Render::isFontLoaded("arial"))
        return;
    ::Render::BindFont("arial");
    // n counts drawn entries and starts at 0 whatever skip is. With skip 10, entry 33 has n 23 and
    // so heads the second column at x 200, y 540.
    for (int index = skip, n = 0; index < static_cast<int>(rows.size()); ++index, ++n)
    {
        const auto& [value, extra] = rows[static_cast<std::size_t>(index)];
        const std::string text = extra.empty() ? value : value + "(" + extra + ")";
        const int x = kFirstColumnX + (n / kRowsPerColumn) * kColumnStep;
        const int y = kFirstRowY - (n % kRowsPerColumn) * kRowStep;
        ::Render::PrintStringXY(x, y, text, 1.0f, 0, true);
        // Printing the text a second time with additive blending brightens the picked entry.
        if (index == selected)
        {
            ::Render::device->SetBlendMode(::Render::BLEND_ADD);
            ::Render::PrintStringXY(x, y, text, 1.0f, 0, true);
            ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
        }
    }
}
