// The editors' part of "ISpySettings.xml": the shared list cells, the editable drop list's own
// cells and item-editor cells (read by the drop list as it is made), the names and group editors'
// cells and the attribute types. The list and the two editors are then fed keys, clicks and a
// save, the attribute values checked, and everything drawn.
#include "Editors/AttributeTypes.h"
#include "Editors/ComboboxEditable.h"
#include "Editors/EditList.h"
#include "Editors/GroupEditorWidget.h"
#include "Editors/LocalEditorWidget.h"
#include "FuzzSupport.h"
#include "Xml/ReadOnlyDocument.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("ISpySettings.xml", data, size);
    {
        ComboboxEditable combo("Combobox2", nullptr);
        combo.AcceptMessage(Message("AddItem", "chair"));
        for (int code : {-45, 97, 0xC6, 8, -37, -46, -40, -13, -113, -27, -36, -35})
            combo.AcceptMessage(Message("KeyPress", std::to_string(code)));
        for (const IPoint& at : {IPoint(30, 530), IPoint(250, 565), IPoint(0, 0)})
        {
            combo.MouseDown(at);
            combo.MouseUp(at);
        }
        combo.AcceptMessage(Message("Save"));
        combo.Draw();
    }
    {
        LocalEditorWidget names("LocalEditorWidget", nullptr);
        names.AcceptMessage(Message("Init"));
        for (int code : {97, -40, -113, -13, -27})
            names.AcceptMessage(Message("KeyPress", std::to_string(code)));
        for (const IPoint& at : {IPoint(700, 565), IPoint(450, 360), IPoint(50, 560)})
        {
            names.MouseDown(at);
            names.MouseUp(at);
        }
        names.Draw();
    }
    {
        GroupEditorWidget groups("EditGroup", nullptr);
        Message value("AddItem");
        value.getVariables().setString("group_name", "cups");
        value.getVariables().setString("item_name", "cup");
        groups.AcceptMessage(Message("Clear"));
        groups.AcceptMessage(value);
        for (const IPoint& at : {IPoint(320, 300), IPoint(730, 565), IPoint(730, 530), IPoint(520, 300), IPoint(20, 490)})
        {
            groups.MouseDown(at);
            groups.MouseUp(at);
            for (int code : {-45, 97, -46, -40, -113})
                groups.AcceptMessage(Message("KeyPress", std::to_string(code)));
        }
        groups.Draw();
    }
    Xml::ReadOnlyDocument document;
    if (document.load("ISpySettings.xml"))
        for (auto& [name, list] : readAttributeTypes(document.root()))
            for (AttributeDesc& desc : list)
                if (desc.type != "sound") // the sound check needs the sound device
                    desc.check();
    editListCells.clear();
    return 0;
}
