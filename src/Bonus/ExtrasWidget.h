#pragma once
// The extras screen ("ExtrasWidget" in layer files): decorative pictures, icons that glow under the
// mouse and report their clicks to the layer's script, and a back button ("ExtrasBack"), all in the
// bonus frame. "ExtrasWidget_Settings.xml" is read on "Init". The script answers an icon's click by
// sending its name back with "press"; the widget then opens that name's entry of "LinkSettings", a
// file or folder of the data folder, through the shell's opener.
#include "Bonus/BonusFrame.h"
#include "GUI/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ExtrasItem;
class ExtrasIcon;
class HandButton;

class ExtrasWidget : public GUI::Widget
{
public:
    static constexpr const char* kSettingsFile = "ExtrasWidget_Settings.xml";

    ExtrasWidget(const std::string& name, const TiXmlElement* element);
    ~ExtrasWidget() override;

    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;

    // Reads the settings text (a file's whole content); false, logged, when it is not XML.
    bool ReadSettings(const std::string& text);

    const std::vector<std::shared_ptr<ExtrasItem>>& getItems() const { return items; }
    const std::vector<std::shared_ptr<ExtrasIcon>>& getIcons() const { return icons; }
    const std::map<std::string, std::string>& getLinks() const { return links; }
    HandButton* getBackButton() const { return backButton.get(); }
    bool isPaused() const { return paused; }

private:
    void readSettingsFile();
    void openLink(const std::string& name);
    void makeBackButton();

    std::vector<std::shared_ptr<ExtrasItem>> items;
    std::vector<std::shared_ptr<ExtrasIcon>> icons;
    std::map<std::string, std::string> links;
    std::unique_ptr<HandButton> backButton;
    bool paused = false;
    BonusFrame frame;
};
