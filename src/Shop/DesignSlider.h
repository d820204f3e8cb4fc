#pragma once
// The slider under the shop's design row: a thumb ("Begunok") moving along a track ("Line") that
// snaps to a fixed number of stops, one per scroll position of the row. The shop forwards its
// mouse, update and draw to it and tells it while the row scrolls between two stops.
//
// Settings (the element given to the constructor):
//   <Begunok><Begunok name=...><state normal= active= pressed=/><position x= y=/></Begunok>
//            <Line name=...><state .../><position .../></Line></Begunok>
// A missing child leaves that button out; the slider then works without it.
#include "math/IPoint.h"

#include <memory>
#include <vector>

class HandButtonSimple;
class TiXmlElement;
namespace GUI {
class Widget;
}

class DesignSlider
{
public:
    // stopCount below 2 is taken as 2.
    DesignSlider(const TiXmlElement* element, GUI::Widget* owner, const IPoint& minPoint, const IPoint& maxPoint,
                 int stopCount);
    ~DesignSlider();
    DesignSlider(const DesignSlider&) = delete;
    DesignSlider& operator=(const DesignSlider&) = delete;

    void Reset();
    void Update(float dt);
    void Draw();
    void SetStop(int index);
    // While the row scrolls by one slot in direction (+1, -1): the thumb follows by t of the gap.
    void SetScrollProgress(float t, int direction);
    // The stop nearest x (ties: the earlier); with snap the thumb moves there.
    int FindNearestStop(int x, bool snap);
    int GetNearestStop() { return FindNearestStop(thumbX, false); }
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point, bool* handled);
    void MouseUp(const IPoint& point);

    int GetThumbX() const { return thumbX; }
    int GetCurrentStop() const { return currentStop; }
    float GetShift() const { return shift; }
    const std::vector<int>& GetStops() const { return stops; }
    bool IsDragging() const { return dragging; }
    HandButtonSimple* GetThumb() const { return thumb.get(); }
    HandButtonSimple* GetTrack() const { return track.get(); }

private:
    int clampToTravel(int x) const;

    std::unique_ptr<HandButtonSimple> thumb;
    std::unique_ptr<HandButtonSimple> track;
    std::vector<int> stops;
    int thumbX = 0;
    int thumbY = 0;
    IPoint minPoint;
    IPoint maxPoint;
    bool dragging = false;
    int currentStop = 0;
    float scrollT = 0.0f;
    float shift = 0.0f;
};
