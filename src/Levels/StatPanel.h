#pragma once
// The statistics panel after a won level. A stand-in until the real sheet arrives: it reads only
// the "Number" rows of "Statistics.xml", runs the money tally when it starts and shows nothing.
//
// A level's money reaches the player's cash once: the first tally of a level (started with the
// sheet, or alone through tallyWithoutPanel at the level end) is kept, and a later start shows its
// figures without running it again. reset (every level start) forgets it.
#include "Levels/MoneyTally.h"
#include "Levels/StatNumberRow.h"
#include "Shell/HandButtons/HandButtonList.h"

#include <vector>

namespace GUI {
class Widget;
}
class LevelMoney;
class LevelTimer;

class StatPanel
{
public:
    static constexpr const char* kFile = "Statistics.xml";

    explicit StatPanel(GUI::Widget* owner);

    // Reads "Statistics.xml"; a missing or broken file leaves no rows (and is logged).
    void load(GUI::Widget* owner);
    void setLevelMoney(LevelMoney* money) { levelMoney = money; }
    void setLevelTimer(LevelTimer* timer) { levelTimer = timer; }
    // The sheet starts: the tally runs, unless this level's money was already tallied.
    void start();
    // The tally alone, for a level that ends passed without the sheet's own tally.
    void tallyWithoutPanel();
    void reset();
    void update(float dt) {}
    void draw() {}
    void drawChips() {}
    bool isRunning() const { return running; }
    float getButtonAlpha() const { return -1.0f; }
    HandButtonList& getButtons() { return buttons; }

    const std::vector<StatNumberRow>& getNumberRows() const { return numberRows; }
    bool isTallied() const { return tallied; }
    // The figures of this level's tally (empty before it ran).
    const TallyFigures& getFigures() const { return figures; }
    bool getGreatResult() const { return figures.greatResult; }

private:
    // False when there is nothing to tally with, or this level's tally already ran.
    bool tally(bool withPanel);

    std::vector<StatNumberRow> numberRows;
    LevelMoney* levelMoney = nullptr;
    LevelTimer* levelTimer = nullptr;
    HandButtonList buttons;
    TallyFigures figures;
    bool tallied = false;
    bool running = false;
};
