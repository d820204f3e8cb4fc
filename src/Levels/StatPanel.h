#pragma once
// The statistics sheet after a won level: headings spelled letter by letter, rules and circles,
// money figures rolled in digit by digit, chips (the clock, the money, the hints) flying onto the
// sheet, a tip and the buttons. "Statistics.xml" describes every piece; the panel knows only the
// row kinds and the names of the money rows. The statistics butler starts it; the level screen
// updates and draws it in its statistics state and resets it before the next level.
//
// A level's money reaches the player's cash once: the first tally of a level (started with the
// sheet, or alone through tallyWithoutPanel at the level end) is kept, and a later start shows its
// figures without running it again. reset (every level start) forgets it.
#include "Levels/MoneyTally.h"
#include "Levels/StatFlyFishka.h"
#include "Levels/StatNumberRow.h"
#include "Levels/StatProcessGroup.h"
#include "Levels/StatRows.h"
#include "Levels/StatTextGroup.h"
#include "Shell/HandButtons/HandButtonList.h"
#include "math/IPoint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GUI {
class Widget;
}
namespace Render {
class Animation;
}
namespace rapidxml {
template <class Ch> class xml_node;
}
class LevelMoney;
class LevelTimer;
class TextEffects;

class StatPanel
{
public:
    static constexpr const char* kFile = "Statistics.xml";
    static constexpr const char* kStaticGroup = "Static";
    static constexpr float kLength = 7.0f;

    explicit StatPanel(GUI::Widget* owner);
    ~StatPanel();
    StatPanel(const StatPanel&) = delete;
    StatPanel& operator=(const StatPanel&) = delete;

    // Reads "Statistics.xml" (and the text effects its letters follow); a missing or broken file
    // leaves no rows (and is logged). The owner is the parent of the buttons.
    void load(GUI::Widget* owner);
    // As load, with the text effects already read (a second load need not parse them again).
    void load(GUI::Widget* owner, const TextEffects& effects);
    // Hands the pointer to every chip of the matching kind too.
    void setLevelMoney(LevelMoney* money);
    void setLevelTimer(LevelTimer* timer);

    // The sheet starts: the running pieces are built and the tally runs, unless this level's
    // money was already tallied (its figures are then shown again).
    void start();
    // The tally alone, for a level that ends passed without the sheet's own tally.
    void tallyWithoutPanel();
    void update(float dt);
    // Nothing shows before the sheet starts.
    void draw();
    // The chips, drawn by the level screen after its other drawing.
    void drawChips();
    // Everything at once (the player clicked early); only within the sheet's length, so a second
    // call does nothing.
    void showAll();
    // Back to the state before start.
    void reset();

    // Pointer input of the statistics state. While the buttons are visible a press is offered to
    // them first: true when a button took it (the butler does not see it then).
    bool mouseDown(const IPoint& point);
    void mouseMove(const IPoint& point);
    void mouseUp(const IPoint& point);
    // The sheet runs and its buttons have begun to fade in.
    bool buttonsVisible() const { return running && buttonAlpha >= 0.0f; }

    // The text group with that key, made empty when missing.
    StatTextGroup& getGroup(const std::string& strID);
    const std::map<std::string, StatTextGroup>& getTextGroups() const { return textGroups; }

    bool isRunning() const { return running; }
    float getElapsed() const { return elapsed; }
    float getLength() const { return length; }
    float getButtonAlpha() const { return buttonAlpha; }
    HandButtonList& getButtons() { return *buttons; }
    const IPoint& getOrigin() const { return origin; }

    // Set by the tally: the level went well (the butler says "Wow").
    bool getGreatResult() const { return greatResult; }
    // Whether the level the sheet sums up was won: a lost level's sheet shows the heading
    // "LevelLost", which a won level's never shows.
    void setLevelPassed(bool passed) { levelPassed = passed; }
    // When the money rows start rolling, for the butler's reactions.
    float getSellTime() const { return sellTime; }
    float getFoundTime() const { return foundTime; }
    float getBonusTime() const { return bonusTime; }
    float getTotalTime() const { return totalTime; }

    const std::vector<StatNumberRow>& getNumberRows() const { return numberRows; }
    const std::vector<StatRuleRow>& getRuleRows() const { return ruleRows; }
    const std::vector<StatPlusRow>& getPlusRows() const { return plusRows; }
    const std::vector<StatCircleRow>& getCircleRows() const { return circleRows; }
    const std::vector<Stat::StatFlyFishka>& getChips() const { return chips; }
    std::vector<Stat::StatFlyFishka>& getChips() { return chips; }
    // The running pieces of that group (null when there is no such group).
    const StatProcessGroup* getProcessGroup(const std::string& name) const;
    bool isTallied() const { return tallied; }
    // The figures of this level's tally (empty before it ran).
    const TallyFigures& getFigures() const { return figures; }

private:
    void readFile(rapidxml::xml_node<char>* root, GUI::Widget* owner, const TextEffects& effects);
    void readTextGroups(rapidxml::xml_node<char>* root, const TextEffects& effects, StatAttributes& attributes);
    void readButtons(rapidxml::xml_node<char>* root, GUI::Widget* owner, StatAttributes& attributes);
    void readTip(rapidxml::xml_node<char>* root, StatAttributes& attributes);
    void fetchDigits();
    // False when there is nothing to tally with, or this level's tally already ran.
    bool tally(bool withPanel);
    void startLetters(bool relax);
    // The money figures; returns the width of the circle around the total.
    int startNumbers(bool relax);
    void startRules(bool relax);
    void startPluses(bool relax);
    void startTip(bool relax);
    void startCircles(bool relax, int totalWidth);
    void restartTextGroups(bool relax);
    StatProcessGroup& staticGroup();

    std::map<std::string, StatTextGroup> textGroups;
    std::vector<Stat::StatFlyFishka> chips;
    std::map<std::string, StatProcessGroup> processGroups;
    IPoint origin {400, 120};
    LevelMoney* levelMoney = nullptr;
    LevelTimer* levelTimer = nullptr;
    std::vector<std::shared_ptr<Render::Animation>> normalDigits;
    std::vector<std::shared_ptr<Render::Animation>> totalDigits;
    // Rebuilt on each load: a reload deletes the old buttons rather than losing them.
    std::unique_ptr<HandButtonList> buttons;
    float buttonPause = 0.0f;
    float buttonPauseRelax = 0.0f;
    float buttonAlpha = 0.0f;
    bool greatResult = false;
    bool levelPassed = true;
    bool running = false;
    float elapsed = 0.0f;
    float length = kLength;
    std::vector<StatNumberRow> numberRows;
    std::vector<StatRuleRow> ruleRows;
    std::vector<StatPlusRow> plusRows;
    float tipPause = 0.0f;
    float tipPauseRelax = 0.0f;
    IPoint tipPos;
    float tipTimeScale = 0.0f;
    std::vector<StatCircleRow> circleRows;
    float sellTime = 0.0f;
    float foundTime = 0.0f;
    float bonusTime = 0.0f;
    float totalTime = 0.0f;
    TallyFigures figures;
    bool tallied = false;
};
