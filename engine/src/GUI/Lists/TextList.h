#pragma once
// The engine's scrolling list of text lines ("ListBox" in layer files): a window of numOfItems
// lines of a list of strings, the current line in another font with a pulsing glow, scrolling one
// line at a time with a short slide, and two separate scroll buttons of the same layer that it
// enables and disables with "Active" messages. Scripts fill it ("Add", "Set", "Clear", "Delete",
// "DeleteFromIndex", "UpdateCurrentItem", "ScrollUp", "ScrollDown", "UpdateButtons") and ask it
// "CurrentItem" and "CurrentIndex". A double click on a line sends Message(name, "DoubleClick").
#include "Core/App/IController.h"
#include "GUI/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace GUI {

class TextList : public Widget
{
public:
    // One scroll step: 0 up, 1 down, over a duration. It holds the list weakly: a list deleted
    // during the slide ends the step.
    class ScrollTextController : public IController
    {
    public:
        ScrollTextController(TextList* list, int direction, float duration);
        void Update(float dt) override;
        bool IsFinished() override;

    private:
        TextList* list;
        std::weak_ptr<void> listLife;
        int direction;
        float duration;
        float time = 0.0f;
    };

    TextList(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    const std::vector<std::string>& getItems() const { return items; }
    int getFirst() const { return first; }
    int getCurrentIndex() const { return currentIndex; }
    int getScrollOffset() const { return scrollOffset; }
    int getScrollAlpha() const { return scrollAlpha; }
    bool isScrolling() const { return scrolling; }
    int getStep() const { return step; }
    int getNumOfItems() const { return numOfItems; }

private:
    void readElement(const TiXmlElement* child);
    void startScroll(int direction);
    void updateButtons();
    void selectText(const std::string& value);
    void deleteAt(int index);
    // The line of the point (taken only when it holds an item), or -1.
    int lineAt(const IPoint& point) const;
    int itemCount() const { return static_cast<int>(items.size()); }
    void drawLine(int item, int line, float offset, int lines);

    std::vector<std::string> items;
    std::string activeFont = "ButtonActive";
    std::string normalFont = "ButtonNormal";
    std::string buttonScrollUp;
    std::string buttonScrollDown;
    // The most lines a list shows at once: with a step of up to a coordinate's range, their
    // positions still fit an int.
    static constexpr int kLargestWindow = 1024;
    int step = 52;
    int numOfItems = 3;
    int first = 0;
    int scrollOffset = 0;
    int scrollAlpha = 0;
    int currentIndex = 0;
    bool scrolling = false;
};

} // namespace GUI
