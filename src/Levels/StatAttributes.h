#pragma once
// Reads the attributes of one loading of "Statistics.xml". A missing attribute takes its default
// and is remembered; report logs every missing one in a single line, so a sheet written for an
// older program says what it lacks once, not once per row.
#include "math/IPoint.h"

#include <set>
#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
}

// What every timed row of the sheet has: its delays in normal and relax mode, its position (the
// child "Pos") and its speed (1 when missing).
struct StatRowTiming
{
    float pause = 0.0f;
    float pauseRelax = 0.0f;
    IPoint pos;
    float timeScale = 1.0f;

    // The row's delay in that mode.
    float time(bool relax) const { return relax ? pauseRelax : pause; }
};

class StatAttributes
{
public:
    using Node = rapidxml::xml_node<char>;

    explicit StatAttributes(std::string fileName) : file(std::move(fileName)) {}

    // The leading decimal number of the text; a text that is not a number reads 0.
    float number(Node* element, const char* name, float fallback = 0.0f);
    // Cut to ±1000000.
    int integer(Node* element, const char* name, int fallback = 0);
    // Set exactly by the text "true".
    bool flag(Node* element, const char* name);
    std::string text(Node* element, const char* name);
    // The child "Pos" (or another child) with "x" and "y"; (0, 0) when missing.
    IPoint point(Node* element, const char* child = "Pos");
    StatRowTiming timing(Node* element);

    // One log line naming every missing attribute, then forgets them.
    void report();
    bool anyMissing() const { return !missing.empty(); }

private:
    // The attribute's text, or null (remembered as missing).
    const char* find(Node* element, const char* name);

    std::string file;
    std::set<std::string> missing;
};
