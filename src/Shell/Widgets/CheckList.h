#pragma once
// A developer overlay ("CheckList" in layer files): a dimmed screen listing entries in columns; a
// click on an entry hides the list and calls the global script function named by "script" with the
// entry's value. "SwitchMode" shows or hides it, "Clear" empties it, "AddItem" appends the data
// (with the message's string "dop" as a remark). The wheel scrolls it by ten rows.
#include "GUI/Widget.h"

#include <string>
#include <utility>
#include <vector>

class CheckList : public GUI::Widget
{
public:
    // Drawing and picking share one layout: columns 160 units apart, rows 20 units apart from y 540
    // down to 100.
    static constexpr int kRowsPerColumn = 23;
    static constexpr int kFirstRowY = 540;
    static constexpr int kRowStep = 20;
    static constexpr int kFirstColumnX = 40;
    static constexpr int kColumnStep = 160;

    CheckList(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    bool isShown() const { return shown; }
    int getSelected() const { return selected; }
    int getSkip() const { return skip; }
    const std::vector<std::pair<std::string, std::string>>& getRows() const { return rows; }
    // The row drawn under the point (the rows scrolled away counted), or -1.
    int rowAt(const IPoint& point) const;

private:
    std::string script;
    std::vector<std::pair<std::string, std::string>> rows;
    int selected = -1;
    bool shown = false;
    int skip = 0;
};
