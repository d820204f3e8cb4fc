#pragma once
// The in-game menu's panel ("MenuInGamePanel" in layer files): an engine panel that, in developer
// mode, reloads the behaviour scripts on the key "k", so edited scripts take effect without a restart.
#include "GUI/Panels/Panel.h"

#include <string>
#include <vector>

class MenuInGamePanel : public GUI::Panel
{
public:
    MenuInGamePanel(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    void AcceptMessage(const Message& message) override;

    // The scripts the developer key runs again, in order.
    static const std::vector<std::string>& behaviourScripts();
};
