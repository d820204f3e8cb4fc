// The tutorial's files: a fuzzed "Tutorial_Settings.xml" and step file (the input cut at "\n--\n"),
// the settings read, then the step file read into a table twice, as a developer reload does, and
// the steps' buttons fed a frame and a click.
#include "FuzzSupport.h"

#include "Quests/TutorialSettings.h"
#include "Quests/TutorialStep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [settings, steps] = fuzz::splitInput(data, size);
    fuzz::writeFile("Tutorial_Settings.xml", settings);
    fuzz::writeFile("Tutorial_Steps.xml", steps);
    TutorialSettings::get().Reset();
    TutorialSettings::get().Read();
    TutorialSteps table;
    for (int reload = 0; reload < 2; ++reload) {
        TutorialStepFile file;
        if (file.Load("Tutorial_Steps.xml"))
            file.ReadSteps(table, nullptr);
    }
    for (auto& [name, step] : table) {
        step.buttons.Update(0.1f);
        step.buttons.MouseDown(step.pos);
        step.buttons.MouseUp(step.pos);
    }
    TutorialSettings::get().dialogAppear.getGlobalFrame(0.5f);
    return 0;
}
