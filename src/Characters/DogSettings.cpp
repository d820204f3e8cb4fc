// The dog's settings file, "Animal_Settings.xml": inside its "Dog" element the walk and run step
// lengths, the walk and stay animations, the tail points and the out-purchase points. Every table
// is emptied before it is filled, so a second read replaces the first. The file is expected to be
// complete; a missing section leaves its table empty and an entry without its attribute is left
// out, each logged once. The draw offsets ("AnimOffset") are not read: the dog's is fixed.
#include "Characters/Dog.h"

#include "Characters/SettingsXml.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

namespace DogXml = CharacterSettings;

// Directions 0 to 4 have a step length each; further entries are ignored.
constexpr std::size_t kDogStepDirections = 5;

} // namespace

void Dog::LoadSettings()
{
    Xml::ReadOnlyDocument document;
    if (!document.load(kSettingsFile) || !document.root())
        return;
    const DogXml::Element* dog = document.root()->first_node("Dog");
    if (!dog) {
        logProblemOnce(std::string(kSettingsFile) + " has no element \"Dog\"; the settings are kept");
        return;
    }
    const auto section = [&](const char* name) {
        const DogXml::Element* found = dog->first_node(name);
        if (!found)
            logProblemOnce(std::string(kSettingsFile) + ": no section \"" + name + "\"");
        return found;
    };
    const auto readSteps = [&](const char* sectionName, const char* entryName, std::vector<float>& steps) {
        steps.clear();
        DogXml::eachChild(section(sectionName), entryName, [&](const DogXml::Element& entry) {
            if (!DogXml::hasSetting(entry, "v"))
                logProblemOnce(std::string(kSettingsFile) + ": a \"" + entryName + "\" without \"v\" is left out");
            else if (steps.size() < kDogStepDirections)
                steps.push_back(DogXml::stepLengthSetting(entry, kSettingsFile));
        });
    };
    readSteps("WalkAnimV", "WalkAnimVOne", walkStepLengths);
    readSteps("RunAnimV", "RunAnimVOne", runStepLengths);

    DogXml::readAnimationSection(*dog, "WalkAnim", walkAnimations);
    DogXml::readAnimationSection(*dog, "StayAnim", animations);

    tailPoints.clear();
    DogXml::eachChild(section("TailPoint"), "Point", [&](const DogXml::Element& point) {
        if (DogXml::hasSetting(point, "x") && DogXml::hasSetting(point, "y"))
            tailPoints.push_back(IPoint(DogXml::settingInt(point, "x"), DogXml::settingInt(point, "y")));
        else
            logProblemOnce(std::string(kSettingsFile) + ": a tail point without \"x\" or \"y\" is left out");
    });

    DogXml::readOutPurchasePoints(section("OutPurchasePoints"), outPurchasePoints);
}
