#pragma once
// The game's list of text rows ("ListBoxGrendow" in layer files; the profile screen lists the
// players with it): a window of numOfItems rows of a list of strings, the current row in its own
// font with a pulsing glow, scrolling by one row with a slide and a cross-fade on command, and two
// scroll buttons of its layer that it tells with "Active" (1 or 0) whether they can scroll.
// Scripts: "Add", "Set", "ScrollUp", "ScrollDown", "Delete" (the data is the item's text) and
// "Rename" (the message's string variables "oldItem" and "newItem"); questions "size" (the count in
// the integer) and "CurrentItem" (the text, empty when no item is current). A press selects a row
// silently; a double click on a row posts Message(name, "DoubleClick").
#include "GUI/Widget.h"
#include "math/TimedSpline.h"

#include <string>
#include <vector>

class ListBox : public GUI::Widget
{
public:
    enum ScrollState { Idle = 0, ScrollingUp = 1, ScrollingDown = 2 };

    ListBox(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // Makes the first item of that text current and scrolls the window to show it; an unknown
    // text leaves no item current and the window as it is.
    void SetCurrent(const std::string& text);

    const std::vector<std::string>& getItems() const { return items; }
    int getCurrent() const { return current; }
    int getFirst() const { return first; }
    int getLast() const { return last; }
    int getScrollState() const { return scrollState; }
    float getScrollOffset() const { return scrollOffset; }
    float getChangeTime() const { return changeTime; }
    float getGlowMin() const { return glowMin; }
    float getGlowMax() const { return glowMax; }
    float getGlowFrequency() const { return glowFrequency; }

private:
    void readElement(const TiXmlElement* child);
    void startScroll(int state);
    void applyScroll(float t);
    void updateButtons();
    void deleteItem(const std::string& text);
    void renameItem(const Message& message);
    int count() const { return static_cast<int>(items.size()); }
    bool hasCurrent() const { return current >= 0 && current < count(); }
    void drawRow(int index, float y);

    std::string upButtonName;
    std::string downButtonName;
    std::vector<std::string> items;
    int current = -1;
    int first = -1;
    int last = -2;
    std::string normalFont;
    std::string activeFont;
    int align = 2;
    int numOfItems = 5;
    int step = 50;
    int rowWidth = 128;
    int scrollState = Idle;
    float changeTime = 1.0f;
    float scrollTime = 0.0f;
    float scrollOffset = 0.0f;
    float firstAlpha = 1.0f;
    float lastAlpha = 1.0f;
    TimedSpline fadeIn;
    TimedSpline fadeOut;
    float glowTime = 0.0f;
    float glowMin = 0.0f;
    float glowMax = 0.0f;
    float glowFrequency = 4.0f;
};
