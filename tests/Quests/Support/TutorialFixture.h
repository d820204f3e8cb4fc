#pragma once
// Makes one named step the tutorial's first pending step, as the level's objects see it, from a
// small step file; the empty name leaves nothing pending.
#include "Core/App/Message.h"
#include "Quests/TaskTutorial.h"
#include "Support/FileTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <string>

inline void queueTutorialStep(TaskTutorial& tutorial, const std::string& name)
{
    tutorial.AcceptMessage(Message("Clear"));
    if (name.empty())
        return;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qd-tutorial-" + std::to_string(getpid()) + ".xml");
    filetest::writeFile(file, "<tutorials><tutorial_info name=\"" + name + "\" textId=\"\"/></tutorials>");
    tutorial.LoadTutorials(file.string());
    std::filesystem::remove(file);
    tutorial.AddTutorial(name, true);
}
