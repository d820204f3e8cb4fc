#pragma once
// The hand buttons of one owner, in insertion order, owned by the list. Mouse, update and draw
// calls go to every button in that order; a press goes to the first button that takes it.
#include "Shell/HandButtons/HandButton.h"

#include <list>
#include <string>

class HandButtonList
{
public:
    HandButtonList() = default;
    ~HandButtonList();
    HandButtonList(const HandButtonList&) = delete;
    HandButtonList& operator=(const HandButtonList&) = delete;

    // The list owns the button from now on.
    void Add(HandButton* button);
    void Update(float dt);
    void MouseMove(const IPoint& point, bool* handled);
    void MouseUp(const IPoint& point);
    void Draw(const IPoint& origin, float scale);
    // Every button's hit rectangle as Draw would place it, nothing drawn.
    void PlaceHitRects(const IPoint& origin, float scale);
    // False when no button took the press.
    bool MouseDown(const IPoint& point);
    // The first button of that name.
    bool IsOver(const std::string& name) const;
    void SetButtonPosition(const std::string& name, int x, int y);
    // Forgets the buttons without deleting them (their owner keeps them).
    void Clear() { buttons.clear(); }

    const std::list<HandButton*>& getButtons() const { return buttons; }

private:
    HandButton* find(const std::string& name) const;

    std::list<HandButton*> buttons;
};
