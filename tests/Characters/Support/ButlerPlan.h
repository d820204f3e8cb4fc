#pragma once
// A butler's queued plan as rows a table compares by pattern: "walk x y fD", "anim N xC",
// "rev N xC", "wait T", each followed by its start, during and end messages ("ShowDreamCloud",
// drawn by chance, is left out). Random parts of a row are written as regex classes in the table.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Characters/PeopleParent.h"

namespace ButlerPlan {

inline std::string messages(const char* tag, const std::deque<ActionMessage>& list)
{
    std::ostringstream out;
    for (const ActionMessage& entry : list) {
        const Message& m = entry.message;
        if (m.getPublisher() == "ShowDreamCloud")
            continue;
        out << " " << tag << ":" << m.getPublisher();
        if (!m.getData().empty())
            out << "/" << m.getData();
        if (m.getIntegerParam() != 0)
            out << "#" << m.getIntegerParam();
        if (std::string(tag) == "talk")
            out << "@" << entry.delay;
    }
    return out.str();
}

inline std::string row(const CharacterAction& a)
{
    std::ostringstream out;
    if (a.IsWalk())
        out << "walk " << a.target.x << " " << a.target.y << " f" << a.direction;
    else if (a.kind == CharacterAction::ActionPlayAnimation)
        out << (a.reversed ? "rev " : "anim ") << a.animation << " x" << a.count
            << (a.timeScale != 1.0f ? " s" + std::to_string(a.timeScale).substr(0, 3) : "");
    else
        out << "wait " << a.time;
    out << messages("start", a.startMessages) << messages("talk", a.duringMessages)
        << messages("end", a.endMessages);
    return out.str();
}

inline std::vector<std::string> rows(const std::deque<CharacterAction>& queue)
{
    std::vector<std::string> out;
    for (const CharacterAction& action : queue)
        out.push_back(row(action));
    return out;
}

// Each row matches its pattern, and there are as many rows as patterns.
inline void expectPlan(const std::deque<CharacterAction>& queue, const std::vector<std::string>& patterns,
                       const std::string& label)
{
    const std::vector<std::string> got = ButlerPlan::rows(queue);
    std::string all;
    for (const std::string& r : got)
        all += "\n  " + r;
    ASSERT_EQ(got.size(), patterns.size()) << label << all;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(std::regex_match(got[i], std::regex(patterns[i]))) << label << " row " << i << ": " << got[i]
                                                                         << "\n  vs " << patterns[i] << all;
}

} // namespace ButlerPlan
