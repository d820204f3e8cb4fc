/*
 * Keeps one replaceable sample player and passes sample ids to it, dropping empty ids and calls
 * without a player.
 */
#include "GUI/WidgetSound.h"

namespace GUI {

namespace {

SamplePlayer& player()
{
    static SamplePlayer current;
    return current;
}

} // namespace

void setSamplePlayer(SamplePlayer value) { player() = std::move(value); }

void playSample(const std::string& sampleId)
{
    if (player() && !sampleId.empty())
        player()(sampleId);
}

} // namespace GUI
