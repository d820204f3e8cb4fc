/*
 * Hands every frame call on to the owned pieces, in the order they were added.
 */
#include "Levels/StatProcessGroup.h"

#include <algorithm>

void StatProcessGroup::update(float dt)
{
    for (auto& process : processes)
        process->Update(dt);
    // Finished pieces go only after the loop, because erasing inside it would invalidate its
    // iterators.
    processes.erase(std::remove_if(processes.begin(), processes.end(),
                                   [](const std::unique_ptr<ISpyProcess>& process) { return process->IsFinished(); }),
                    processes.end());
}

void StatProcessGroup::draw()
{
    for (auto& process : processes)
        process->Draw();
}

void StatProcessGroup::showAtOnce()
{
    for (auto& process : processes)
        process->ShowAtOnce();
}
