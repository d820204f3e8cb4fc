#pragma once
// The credits screen. Over a painted background and under a frame, the pages ("Label" children of
// the widget's element) follow one another for ever: each page's text rises letter by letter in the
// middle of the screen and tumbles away in the page's last second, and its picture fades in after
// the page's pause. On a timetable read from "Credits_Settings.xml", the characters, effects and
// pictures of "Credits_Purchases.xml" fade in and out page by page, and three butterflies fly over
// the pages' flight paths. The screen fades in; a click fades it out, after which "Exit" goes to
// the layer's script every frame until the script closes the screen.
//
// "Reset" starts the show again from the first page and reads the timetable, which construction
// does not. Safe forms: without any label the page never changes; a timetable entry naming an
// object that is not there is left out, as is a character without animations or shifts for them.
#include "Bonus/CreditsIterEntry.h"
#include "Bonus/CreditsLabel.h"
#include "Bonus/CreditsLetter.h"
#include "Estate/Butterfly.h"
#include "Estate/FlightPathSet.h"
#include "GUI/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GardenObject;
namespace Render {
class Texture;
}

class Credits : public GUI::Widget
{
public:
    static constexpr const char* kPurchasesFile = "Credits_Purchases.xml";
    static constexpr const char* kSettingsFile = "Credits_Settings.xml";
    static constexpr int kLetterCount = 400;
    static constexpr int kButterflyCount = 3;

    Credits(const std::string& name, const TiXmlElement* element);
    ~Credits() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The objects of the text of "Credits_Purchases.xml"; false (nothing read) when it is no XML.
    bool ReadObjects(const std::string& text);
    // The timetable and flight paths of the text of "Credits_Settings.xml"; false, leaving them as
    // they were, when it is no XML.
    bool ReadSettings(const std::string& text);

    int getPage() const { return page; }
    float getTimer() const { return timer; }
    float getFade() const { return fade; }
    bool isFadingIn() const { return fadingIn; }
    int getNextLetter() const { return nextLetter; }
    const std::vector<CreditsLabel>& getLabels() const { return labels; }
    const std::vector<CreditsLetter>& getLetters() const { return letters; }
    const std::vector<CreditsIterEntry>& getEntries() const { return entries; }
    const std::vector<FlightPathSet>& getFlightSets() const { return flightSets; }
    const std::vector<Butterfly>& getButterflies() const { return butterflies; }
    // The object of that name, or null.
    GardenObject* getObject(const std::string& objectName) const;

private:
    void readLabels(const TiXmlElement* element);
    void readSettingsFile();
    void fillLetterPool();
    void layOutPage();
    void layOutLine(const std::string& text, const std::string& font, float y);
    void startIteration(int iteration);
    void updateFade(float dt);
    void updatePage(float dt);
    void drawDeveloperMouse() const;

    Render::Texture* background = nullptr;   // the resource manager's
    Render::Texture* frame = nullptr;        // the resource manager's
    std::vector<FlightPathSet> flightSets;   // the butterflies hold the vector: declared before them
    std::vector<Butterfly> butterflies;
    std::map<std::string, std::unique_ptr<GardenObject>> objects;
    std::vector<CreditsIterEntry> entries;
    std::vector<CreditsLabel> labels;
    int page = 0;
    float timer = 0.0f;
    bool fluttered = false;
    std::vector<CreditsLetter> letters;
    int nextLetter = 0;
    float fade = 0.0f;
    bool fadingIn = true;
};
