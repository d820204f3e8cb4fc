/*
 * Counts missed clicks against a clock of its own and blocks the mouse when too many are on
 * record. Update advances the clock and either lets old misses expire or ends a block; OnMiss
 * records a miss or starts the block. Both measure on the same clock, which a new block sets back
 * to 0.
 */
#include "Levels/ClickModerator.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Levels/LevelSounds.h"
#include "Levels/SettingsValues.h"

#include <rapidxml.hpp>

namespace {

rapidxml::xml_node<char>* child(rapidxml::xml_node<char>* node, const char* name)
{
    return node ? node->first_node(name) : nullptr;
}

} // namespace

ClickModerator::ClickModerator(rapidxml::xml_node<char>* settingsRoot)
{
    rapidxml::xml_node<char>* settings = child(settingsRoot, "ClickModerator");
    maxClicks = settingsInt(child(settings, "MaxClicks"));
    penalty = settingsFloat(child(settings, "Penalty"));
    controlPeriod = settingsFloat(child(settings, "ControlPeriod"));
}

void ClickModerator::Update(float dt)
{
    clock += dt;
    if (blocked)
    {
        // The clock runs on from the block's start: the penalty counts from there.
        if (clock > penalty)
        {
            levelSounds().PlaySample("UnBlockMouse", false);
            blocked = false;
            logMessage("Mouse free again");
        }
    }
    else if (!missTimes.empty() && missTimes.front() + controlPeriod < clock)
    {
        missTimes.pop_front(); // one per frame: misses of one frame leave over several
    }
}

bool ClickModerator::OnMiss()
{
    // With maxClicks 3 three misses are recorded and the fourth blocks; with 0 the first miss
    // does.
    if (static_cast<int>(missTimes.size()) < maxClicks)
    {
        missTimes.push_back(clock);
        return false;
    }
    levelSounds().PlaySample("BlockMouse", false);
    logMessage("Mouse blocked for " + FloatToString(penalty) + " s");
    // Recorded times belong to the old clock, so they have to be cleared together with this
    // restart.
    clock = 0.0f;
    blocked = true;
    missTimes.clear();
    return true;
}

void ClickModerator::Reset()
{
    if (blocked)
        levelSounds().PlaySample("UnBlockMouse", false);
    blocked = false;
    missTimes.clear();
    clock = 0.0f;
}
