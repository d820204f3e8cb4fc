/*
 * Loads the end points and push settings of a rolling object's track and records the pointer for
 * the next step. Calls to follow set the hover state and the last two points, and step passes
 * their difference to the law.
 */
#include "SceneObjects/RollingTrack.h"

#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

void RollingTrack::read(const rapidxml::xml_node<char>* attributes)
{
    pos0 = FPoint(sceneattr::number(attributes, "pos0_x"), sceneattr::number(attributes, "pos0_y"));
    pos1 = FPoint(sceneattr::number(attributes, "pos1_x"), sceneattr::number(attributes, "pos1_y"));
    settings.addV = sceneattr::number(attributes, "AddV", settings.addV);
    settings.reaction = sceneattr::number(attributes, "reaction", settings.reaction);
}

void RollingTrack::follow(const IPoint& p, bool over)
{
    hover = over;
    // The old point has to be saved before it is overwritten, or the step would be 0. The
    // difference stays until the next call, so it pushes again on each step while hover holds.
    mousePrev = mouseNow;
    mouseNow = FPoint(p);
}

IPoint RollingTrack::wholeOffset() const
{
    const FPoint r = rollOffset();
    // Truncation goes towards 0, so an offset of -3.7 becomes -3.
    return IPoint(motion::truncated(r.x), motion::truncated(r.y));
}
