#pragma once
// The base of every hidden-object scene object. Until the scene objects arrive this base draws and
// takes nothing; the field already drives it through these operations (points in field
// coordinates, the scene's origin).
#include "math/IPoint.h"
#include "math/IRect.h"

#include <string>

class ISpyItem
{
public:
    virtual ~ISpyItem() = default;

    virtual void Update(float dt) {}
    virtual void Draw() {}
    virtual void DrawFlyingShadow() {}
    // True when the object took the click (a find, a pickup, a clickable object).
    virtual bool OnClick(const IPoint& point) { return false; }
    virtual bool HitTest(const IPoint& point) { return false; }
    virtual void MouseMove(const IPoint& point) {}
    virtual bool IsFound() const { return false; }
    virtual void RunGlitter(const std::string& effectName) {}
    // The object's rectangle in the scene.
    virtual IRect getRect() const { return IRect(); }

    const std::string& getObjectId() const { return objectId; }
    const std::string& getName() const { return name; }

protected:
    std::string objectId;
    std::string name;
};
