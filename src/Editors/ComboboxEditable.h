#pragma once
// The editors' editable drop list ("ComboboxEditable" in layer files): "Init" (variable
// "parent"), "AddItem" per entry, then the developer edits, inserts and deletes rows; "Save"
// hands the non-empty entries back to the parent as "NamesClear", "NamesAdd" each, "NamesEnd".
// Its own buttons come from "ComboboxEditable" of "ISpySettings.xml", the list's from
// "ComboboxEditable"/"ItemEditor". Every message it takes is also posted for the layer's script.
#include "Editors/DropList.h"

#include <string>
#include <vector>

class ComboboxEditable : public DropList
{
public:
    ComboboxEditable(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override { list.DoubleClick(point); }
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override { list.MouseMove(point); }
    void MouseWheel(int steps) override { list.Wheel(steps); }
    void Update(float dt) override { list.Update(dt); }
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    const std::vector<EditorCell>& getCells() const { return cells; }

private:
    void readSettings();
    void handle(const Message& message);
    void save();

    std::vector<EditorCell> cells;
};
