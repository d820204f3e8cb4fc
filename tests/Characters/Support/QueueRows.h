#pragma once
// A queue in a compact form that tables compare: kind, animation, count, time, target and the
// messages of the three lists.
#include <sstream>
#include <string>
#include <vector>

#include "Characters/PeopleParent.h"

namespace QueueRows {

inline std::string messages(const std::deque<ActionMessage>& list)
{
    std::ostringstream out;
    for (const ActionMessage& entry : list) {
        out << entry.message.getPublisher();
        if (!entry.message.getData().empty())
            out << "/" << entry.message.getData();
        if (entry.delay != 0.0f)
            out << "@" << entry.delay;
        out << " ";
    }
    return out.str();
}

// "kind anim count time (x y) dir | start | during | end", lists as space-separated entries.
inline std::string row(const PeopleParent::Action& action)
{
    std::ostringstream out;
    out << action.kind << " " << (action.animation.empty() ? "-" : action.animation) << " " << action.count << " "
        << action.time << " (" << action.target.x << " " << action.target.y << ") " << action.direction
        << (action.untilReleased ? " released" : "") << (action.reversed ? " reversed" : "")
        << (action.started ? " started" : "") << " | " << messages(action.startMessages) << "| "
        << messages(action.duringMessages) << "| " << messages(action.endMessages);
    return out.str();
}

inline std::vector<std::string> rows(const std::deque<PeopleParent::Action>& queue)
{
    std::vector<std::string> out;
    for (const PeopleParent::Action& action : queue)
        out.push_back(row(action));
    return out;
}

} // namespace QueueRows
