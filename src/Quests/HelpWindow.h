#pragma once
// The help overlay a layer can show over the screen below it ("HelpWindow" in layer files; only its
// name is read there). The screen darkens except for cut-outs, and hint windows pop up. Its content
// for its own layer comes from "Help_GUI.xml" on the first "Init"; F1 in developer mode reloads it.
//
// Hidden → "Init" → shown (the darkening fades in over a third of a second, the steps pop in) →
// click → closing ("HelpWindow" "press" to the top layer; the darkening fades out) → the script's
// "Hide" pops the steps out → the first finished step ends it: hidden, "HelpWindow" "hidden" posted.
// A window without steps (its layer missing from the file) shows nothing but the click's cycle, and its
// closing ends at once.
#include "GUI/Widget.h"
#include "Quests/HelpFade.h"
#include "Quests/HelpShade.h"

#include <string>
#include <vector>

class HelpWindow : public GUI::Widget
{
public:
    enum Mode { Shown = 1, Closing = 2, Hidden = 3 };
    static constexpr const char* kSettingsFile = "Help_GUI.xml";

    HelpWindow(const std::string& name, const TiXmlElement* element);
    ~HelpWindow() override;

    // Hidden, the window takes no press; shown, a press closes it; closing, presses are swallowed.
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    // "Hide", "Init", "LoadSettings", and "KeyPress" −112 (F1) in developer mode.
    void AcceptMessage(const Message& message) override;

    // Takes the content of the first "Layer" named like this widget's layer from the text of
    // "Help_GUI.xml". False, nothing changed, when the text is not XML or no layer matches.
    bool ReadSettings(const std::string& text);

    int getMode() const { return mode; }
    float getOverlayAlpha() const { return overlayAlpha; }
    const std::vector<HelpFade>& getSteps() const { return steps; }
    const HelpShade& getShade() const { return shade; }

private:
    void loadSettings();
    void readSteps(const rapidxml::xml_node<char>* window);
    void drawSideBars() const;
    void clearHoverBelow() const;

    int mode = Hidden;
    std::vector<HelpFade> steps;
    HelpShade shade;
    float overlayAlpha = 0.0f;
    bool notLoadedYet = true;
};
