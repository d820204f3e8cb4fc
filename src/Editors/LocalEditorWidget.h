#pragma once
// The developer's editor of a level's displayed names ("DevMode"): the left pane lists the names
// of the objects outside any group, the right pane the values of the level's groups, English
// column left, Russian right, both typed over in place. A row's click shows its object's picture.
// "cell_save_exit" writes the columns back into the objects and the field's group maps and has
// the field save groups and level; Escape leaves without writing anything.
//
// Its layer is pushed by the field's edit mode and filled by "Init". Every message it handles
// (Escape excepted) is then queued for the layer's script.
#include "Editors/EditList.h"
#include "Editors/EditorCell.h"
#include "GUI/Widget.h"

#include <string>
#include <vector>

class ISpyItem;

class LocalEditorWidget : public GUI::Widget
{
public:
    LocalEditorWidget(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override {}
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& getLeftEnglish() const { return leftEnglish; }
    const std::vector<std::string>& getLeftRussian() const { return leftRussian; }
    const std::vector<std::string>& getRightEnglish() const { return rightEnglish; }
    const std::vector<std::string>& getRightRussian() const { return rightRussian; }
    const std::vector<std::string>& getRowGroups() const { return rowGroup; }
    const std::vector<ISpyItem*>& getLeftObjects() const { return leftObjects; }
    const std::vector<ISpyItem*>& getRightObjects() const { return rightObjects; }
    ISpyItem* getSelectedObject() const { return selectedObject; }
    int getScrollLeft() const { return scrollLeft; }
    int getScrollRight() const { return scrollRight; }
    EditList& getList(bool right, bool english);

private:
    void readSettings();
    void handle(const Message& message);
    void command(const std::string& name);
    void fill();
    void fillLeft();
    void fillRight();
    void saveAndExit();
    void keySelectsObject();
    // The press on one pane's two lists; false when neither took it.
    bool paneMouseDown(const IPoint& point, EditList& english, EditList& russian, std::vector<ISpyItem*>& objects);
    void drawGroupMarks();

    int scrollLeft = 0;
    int scrollRight = 0;
    std::vector<std::string> rowGroup;
    std::vector<EditorCell> cells;
    std::vector<std::string> leftEnglish;
    std::vector<std::string> leftRussian;
    std::vector<std::string> rightEnglish;
    std::vector<std::string> rightRussian;
    std::vector<ISpyItem*> rightObjects;
    std::vector<ISpyItem*> leftObjects;
    ISpyItem* selectedObject = nullptr;
    EditList leftEnglishList;
    EditList leftRussianList;
    EditList rightEnglishList;
    EditList rightRussianList;
    int leftCount = 0;
    int rightCount = 0;
};
