#pragma once
// What the rolling objects share: the straight track from "pos0_x", "pos0_y" to "pos1_x", "pos1_y"
// (relative to the object's position) that a mouse sweep across the object rolls it along, pushed
// by "AddV" and geared by "reaction", and the last two pointer points it saw.
#include "SceneObjects/RollingLaws.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/Vector3.h"

#include <rapidxml.hpp>

class RollingTrack
{
public:
    void read(const rapidxml::xml_node<char>* attributes);
    // The pointer moved to p; over: it is over the object.
    void follow(const IPoint& p, bool over);
    void step(float dt) { law.step(hover, mouseNow.x - mousePrev.x, settings, dt); }

    // The drawn offset from the object's position, and its whole-number form for hit tests.
    FPoint rollOffset() const { return law.offset(pos0, pos1); }
    float rollPhase() const { return law.phase; }
    IPoint wholeOffset() const;
    // What children ride along with: the offset, without a turn.
    math::Vector3 childOffset() const { return math::Vector3(rollOffset().x, rollOffset().y, 0.0f); }
    // How far the object has rolled from pos0.
    float rolled() const { return (rollOffset() - pos0).Length(); }

    motion::RollTrack law;
    motion::RollTrack::Settings settings;
    FPoint pos0;
    FPoint pos1;
    FPoint mouseNow;
    FPoint mousePrev;
    bool hover = false;
};
