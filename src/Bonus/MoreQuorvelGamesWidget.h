#pragma once
// The more-games panel ("MoreQuorvelGamesWidget" in layer files): decorative pictures, a row of the
// maker's other games whose pictures, texts and web links come from the branding folder
// ("advertisement/kuvo_links.xml", "advertisement/kuvo_resources.xml"), an optional try-more
// button and a back button ("MoreQuorvelGamesBack"), in the bonus frame. "Init" reads everything,
// "Appear" starts the icons' entrance, "Release" frees them.
#include "Bonus/BonusFrame.h"
#include "GUI/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HandButton;
class KuvoBaseItem;
class KuvoButton;
class KuvoIcon;

class MoreQuorvelGamesWidget : public GUI::Widget
{
public:
    static constexpr const char* kSettingsFile = "MoreQuorvelGamesWidget_Settings.xml";

    MoreQuorvelGamesWidget(const std::string& name, const TiXmlElement* element);
    ~MoreQuorvelGamesWidget() override;

    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;

    // The branding folder's file: the prefix (global "screenbrandingPath", "screenbranding" when
    // unset) and the name joined by one '/' ('\' read as '/').
    static std::string brandingFile(const std::string& name);

    const std::vector<std::shared_ptr<KuvoBaseItem>>& getItems() const { return items; }
    const std::vector<std::shared_ptr<KuvoIcon>>& getIcons() const { return icons; }
    KuvoButton* getTryButton() const { return tryButton.get(); }
    const std::string& getTryKind() const { return tryKind; }
    bool areLinksOn() const { return linksOn; }

private:
    void readSettings();
    bool drawsTryButton() const { return tryKind != "not_draw" && tryButton; }

    std::vector<std::shared_ptr<KuvoBaseItem>> items;
    std::vector<std::shared_ptr<KuvoIcon>> icons;
    std::map<std::string, std::shared_ptr<KuvoIcon>> iconsByName;
    std::shared_ptr<KuvoButton> tryButton;
    std::unique_ptr<HandButton> backButton;
    std::string tryKind;
    bool linksOn = false;
    BonusFrame frame;
};
