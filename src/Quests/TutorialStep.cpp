#include "Quests/TutorialStep.h"

#include "Characters/TrainPortrait.h"
#include "Quests/TutorialSettings.h"
#include "Xml/ReadOnlyDocument.h"

TutorialStep::TutorialStep()
{
    const TutorialSettings& settings = TutorialSettings::get();
    wait = settings.wait;
    appearAvatar = settings.appearAvatar;
    appearText = settings.appearText;
    show = settings.show;
    hideText = settings.hideText;
    hideAll = settings.hideAll;
}

TutorialStep::~TutorialStep() = default;

void TutorialStep::Read(const rapidxml::xml_node<char>&, GUI::Widget*) {}

struct TutorialStepFile::Document
{
    Xml::ReadOnlyDocument xml;
};

TutorialStepFile::TutorialStepFile() : document(std::make_unique<Document>()) {}

TutorialStepFile::~TutorialStepFile() = default;

bool TutorialStepFile::Load(const std::string&)
{
    return false;
}

void TutorialStepFile::ReadSteps(TutorialSteps& steps, GUI::Widget*)
{
    steps.clear();
}
