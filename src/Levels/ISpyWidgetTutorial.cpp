// The level screen's tutorial commands and the arrow that points a tutorial step at an object of
// the scene.
#include "Levels/ISpyField.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "math/MathUtils.h"

#include <boost/variant/get.hpp>

#include <algorithm>
#include <cmath>

namespace {


// A point variable stored as either kind of point.
FPoint pointVariable(const VariableSet& variables, const std::string& name)
{
    // A missing name and a value of some other type both end in a default point. The pointer form
    // of boost::get yields null on a type mismatch instead of throwing, so the two kinds can be
    // tried in turn.
    const auto found = variables.values().find(name);
    if (found == variables.values().end())
        return FPoint();
    if (const IPoint* whole = boost::get<IPoint>(&found->second))
        return FPoint(*whole);
    if (const FPoint* exact = boost::get<FPoint>(&found->second))
        return *exact;
    return FPoint();
}

IPoint rounded(const FPoint& p)
{
    return IPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

} // namespace

// Works from the direction between the point (400, 300) and the object. With the object at (160,
// 120) after the field offset, v is (-240, -180), its length 300 and u (-0.8, -0.6); the arrow
// goes to (184, 138), 30 units short of the object, and "pos" starts as (256, 192), 120 units
// short.
VariableSet ISpyWidget::tutorialArrow(const Message& message)
{
    VariableSet arrow;
    const VariableSet& given = message.getVariables();
    // Without "pos" the result is empty, so a given "hw" is dropped too.
    if (!given.findName("pos"))
        return arrow;
    FPoint o = pointVariable(given, "pos");
    o.x += ISpyField::kOffsetX; // the object's point is in the field
    const FPoint v(o.x - 400.0f, o.y - 300.0f);
    float angle = std::atan2(v.y, v.x) * 180.0f / math::PI;
    // atan2 gives -180 to 180 degrees; the range test for left below needs 0 to 360.
    if (angle < 0.0f)
        angle += 360.0f;
    const bool left = angle > 90.0f && angle < 270.0f;
    arrow.setFloat("arrrow_angle", angle + 90.0f);
    arrow.setBool("left", left);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // An object exactly at (400, 300) has no direction, and dividing by its zero length would give
    // NaN; (1, 1) stands in.
    const FPoint u = length == 0.0f ? FPoint(1.0f, 1.0f) : FPoint(v.x / length, v.y / length);
    const IPoint tip = rounded(o);
    const IPoint back = rounded(FPoint(u.x * 30.0f, u.y * 30.0f));
    arrow.setPoint("arrrow_pos", IPoint(tip.x - back.x, tip.y - back.y));
    FPoint q(o.x - u.x * 120.0f, o.y - u.y * 120.0f);
    if (angle > 0.0f && angle < 180.0f)
        q.y -= 200.0f;
    // Holds "pos" to x of at least 320 for an object on the left and at most 450 otherwise: the
    // 256 of the example becomes 320.
    q.x = left ? std::max(q.x, 320.0f) : std::min(q.x, 450.0f);
    arrow.setPoint("pos", rounded(q));
    if (given.findName("hw"))
    {
        arrow.setPoint("field_pos", tip);
        arrow.setPoint("hw", rounded(pointVariable(given, "hw")));
    }
    return arrow;
}

void ISpyWidget::ShowTutorialStep(const Message& message)
{
    if (message.getData().empty())
        return;
    Message step("AddTutorial", message.getData());
    // Replaces the whole variable set, so the step carries only what tutorialArrow made, not the
    // sender's other variables.
    step.getVariables() = tutorialArrow(message);
    tutorial.AcceptMessage(step);
}

bool ISpyWidget::tutorialCommand(const Message& message)
{
    if (message.is("ClearTutorial"))
    {
        tutorial.AcceptMessage(Message("Clear"));
        taskQueue.AcceptMessage(Message("Stop"));
        return true;
    }
    if (message.is("ShowTutorial") || message.is("OnClickTutorialList"))
    {
        if (message.is("OnClickTutorialList"))
            tutorial.AcceptMessage(Message("Clear"));
        // The queue is stopped before the task is added and started only after the step has gone
        // to the tutorial.
        taskQueue.AcceptMessage(Message("Stop"));
        taskQueue.AddTask(levelTutorial, message.getData());
        ShowTutorialStep(message);
        taskQueue.AcceptMessage(Message("Start"));
        return true;
    }
    return skipButton(message);
}

bool ISpyWidget::skipButton(const Message& message)
{
    const bool skipYes = message.is("SkipTrainYes", "press");
    if (!skipYes && !message.is("TutSkipBtn", "press") && !message.is("SkipTrainNo", "press"))
        return false;
    // Any of the three skip presses restarts the idle count, even the refusal.
    idleTime = 0.0f;
    if (message.is("SkipTrainNo", "press"))
    {
        tutorial.HideTutorial(true);
        return true;
    }
    // Clearing tutorialStarted makes a repeated "SkipTrainYes" leave the customers alone;
    // "TutSkipBtn" goes on to the tutorial without starting them.
    if (skipYes && tutorialStarted)
    {
        field.AcceptMessage(Message("StartCustomers", 1));
        tutorialStarted = false;
    }
    tutorial.AcceptMessage(message);
    return true;
}
