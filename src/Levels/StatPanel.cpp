#include "Levels/StatPanel.h"

#include "Core/Util/Log.h"
#include "Levels/LevelTimer.h"
#include "Xml/ReadOnlyDocument.h"

StatPanel::StatPanel(GUI::Widget* owner)
{
    load(owner);
}

void StatPanel::load(GUI::Widget*)
{
    numberRows.clear();
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(kFile) ? document.root() : nullptr;
    if (!root)
    {
        logError("StatPanel", std::string(kFile) + " is missing or unreadable: the level's money is not tallied");
        return;
    }
    numberRows = StatNumberRow::readAll(root);
}

bool StatPanel::tally(bool withPanel)
{
    if (tallied || !levelMoney)
        return false;
    // The time left counts as at the stop: a clock still running would pay the whole time bonus.
    if (levelTimer)
        levelTimer->stop();
    const float remaining = levelTimer ? levelTimer->getRemainingFraction() : 1.0f;
    figures = MoneyTally(*levelMoney, remaining, withPanel).run(numberRows);
    tallied = true;
    return true;
}

void StatPanel::start()
{
    tally(true);
    running = true;
}

void StatPanel::tallyWithoutPanel()
{
    tally(false);
}

void StatPanel::reset()
{
    running = false;
    tallied = false;
    figures = TallyFigures();
}
