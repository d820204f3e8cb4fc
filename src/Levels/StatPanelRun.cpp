// The statistics sheet at work: start, update, draw, show everything, reset, the pointer.
#include "Levels/LevelMoney.h"
#include "Levels/LevelTimer.h"
#include "Levels/StatCircle.h"
#include "Levels/StatHorizontalRule.h"
#include "Levels/StatNumber.h"
#include "Levels/StatPanel.h"
#include "Levels/StatPlus.h"
#include "Levels/StatTip.h"
#include "Levels/LevelDrawing.h"
#include "Render/ColorStack.h"
#include "Shell/GameState/GameInfo.h"

#include <algorithm>

namespace {

// The number of digits the sheet makes room for.
int figureDigitCount(int value)
{
    // The count stops at 4: 12500 gets the same room as 1250.
    return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
}

} // namespace

bool StatPanel::tally(bool withPanel)
{
    // Without money the tallied flag stays false, so a later call can still tally once
    // setLevelMoney has been called.
    if (tallied || !levelMoney)
        return false;
    // The time left counts as at the stop: a clock still running would pay the whole time bonus.
    if (levelTimer)
        levelTimer->stop();
    const float remaining = levelTimer ? levelTimer->getRemainingFraction() : 1.0f;
    // The resulting values are matched to numberRows by index, which startNumbers relies on.
    figures = MoneyTally(*levelMoney, remaining, withPanel).run(numberRows);
    tallied = true;
    return true;
}

void StatPanel::tallyWithoutPanel()
{
    tally(false);
}

void StatPanel::start()
{
    // The start steps below only add pieces to the static group and reset is what empties it, so a
    // reset belongs between two starts. setLevelPassed must come before this call, as the
    // "LevelLost" heading is decided here.
    const bool relax = gameInfo.isRelaxMode();
    const auto clock = std::find_if(chips.begin(), chips.end(), [](const Stat::StatFlyFishka& chip) {
        return chip.getKind() == Stat::StatFlyFishka::Clock;
    });
    if (clock != chips.end())
    {
        if (relax)
        {
            clock->setState(Stat::StatFlyFishka::Hidden);
        }
        else if (clock->getState() == Stat::StatFlyFishka::Hidden)
        {
            // Hidden through the last (relax) sheet, so reset left it as it was.
            clock->setState(Stat::StatFlyFishka::Waiting);
            clock->rewind();
        }
    }
    // These states must be set before restartTextGroups, which skips Hidden groups. Setting
    // Running here brings back a heading that an earlier relax sheet had hidden.
    for (const char* key : {"BaksTimeBonus", "TimeBonus"})
        if (auto group = textGroups.find(key); group != textGroups.end())
            group->second.state = relax ? StatTextGroup::Hidden : StatTextGroup::Running;
    if (auto lost = textGroups.find("LevelLost"); lost != textGroups.end())
        lost->second.state = levelPassed ? StatTextGroup::Hidden : StatTextGroup::Running;
    startLetters(relax);
    greatResult = false;
    running = true;
    // A negative alpha is the pause still to wait: a pause of 2 starts at -2, and update counts it
    // up to 0 before the fade begins.
    buttonAlpha = -(relax ? buttonPauseRelax : buttonPause);
    // The numbers come before the circles because the width of the total's circle depends on its
    // digit count.
    const int totalWidth = startNumbers(relax);
    startRules(relax);
    startPluses(relax);
    startTip(relax);
    restartTextGroups(relax);
    startCircles(relax, totalWidth);
    elapsed = 0.0f;
    length = kLength;
}

void StatPanel::startLetters(bool relax)
{
    for (auto& [key, group] : textGroups)
    {
        const float modePause = group.modePause(relax);
        for (StatLetter& letter : group.letters)
        {
            // The effect keeps its distance from the letter's start: with pause 2, effectTime 3.5
            // and a mode pause of 0.5 it moves to 2.0, still 1.5 after the pause. This needs the
            // old pause, so it comes before the overwrite below; a repeated start in the same mode
            // changes nothing. A letter with neither time nor name has no effect to move.
            if (letter.effectTime != 0.0f || !letter.effectName.empty())
                letter.effectTime = letter.effectTime - letter.pause + modePause;
            letter.pause = modePause;
        }
    }
}

int StatPanel::startNumbers(bool relax)
{
    // The result can be ignored: when this level was already tallied, figures still holds the
    // first run's values and they are shown again.
    tally(true);
    greatResult = figures.greatResult;
    sellTime = figures.sellTime;
    foundTime = figures.foundTime;
    bonusTime = figures.bonusTime;
    totalTime = figures.totalTime;
    int totalWidth = 0;
    for (std::size_t i = 0; i < numberRows.size(); ++i)
    {
        const StatNumberRow& row = numberRows[i];
        // The time bonus is neither shown nor makes room in relax mode (it is still tallied).
        if (relax && row.name == "TimeBonus")
            continue;
        // Skipping a row does not shift the others, since i counts on; a row without a value shows
        // 0.
        const int value = i < figures.values.size() ? figures.values[i] : 0;
        // This count sets the rolling speed, the currency sign's offset and the circle's width.
        // With timeScale 1, three digits give speed 1 and a pause of 0.6, four give 4/3 and 0.45,
        // so digits times pause stays 1.8. The sign's offset is 40 for one digit, 0 for three and
        // -20 for four.
        const int digits = figureDigitCount(value);
        const IPoint at = origin + row.pos;
        const bool total = row.name == "TotalMoney";
        staticGroup().add(std::make_unique<Stat::StatNumber>(
            row.fromLeftToRight, at.x, at.y, row.shift, value, row.time(relax),
            row.timeScale * static_cast<float>(digits) / 3.0f, row.nameEff, row.pauseEff,
            total ? &totalDigits : &normalDigits));
        // The currency sign moves left as the figure grows.
        if (auto group = textGroups.find("Baks" + row.name); group != textGroups.end())
            for (StatLetter& letter : group->second.letters)
                letter.offsetShift = 60 - 20 * digits;
        // One digit gives a width of 70 and four give 130; without a "TotalMoney" row the circles
        // get 0.
        if (total)
            totalWidth = 20 * digits + 50;
    }
    return totalWidth;
}

void StatPanel::startRules(bool relax)
{
    for (const StatRuleRow& row : ruleRows)
    {
        const IPoint at = origin + row.pos;
        staticGroup().add(std::make_unique<Stat::StatHorizontalRule>(row.name, at.x, at.y, row.time(relax),
                                                                     row.timeScale, row.fromLeftToRight,
                                                                     row.needPlaySound));
    }
}

void StatPanel::startPluses(bool relax)
{
    // The pluses are told apart by their index alone, so their order in the file matters.
    for (std::size_t k = 0; k < plusRows.size(); ++k)
    {
        // The second plus joins the time bonus, which relax mode does not show.
        if (relax && k == 1)
            continue;
        const StatPlusRow& row = plusRows[k];
        IPoint at = origin + row.pos;
        if (k == 0 && levelMoney && levelMoney->getSellMoney() >= 1000)
            at.x -= 15; // room for a four-digit sale
        // A plus sign waits its normal pause in both modes.
        staticGroup().add(std::make_unique<Stat::StatPlus>(at.x, at.y, row.pause, row.timeScale));
    }
}

void StatPanel::startTip(bool relax)
{
    const IPoint at = origin + tipPos;
    staticGroup().add(std::make_unique<Stat::StatTip>(at.x, at.y, relax ? tipPauseRelax : tipPause, tipTimeScale));
}

void StatPanel::restartTextGroups(bool relax)
{
    for (auto& [key, group] : textGroups)
    {
        if (group.state == StatTextGroup::Hidden)
            continue;
        // This also returns groups that showAll left in ShownAtOnce to Running; reset does not
        // touch the state.
        group.state = StatTextGroup::Running;
        group.time = -group.modePause(relax);
        for (StatLetter& letter : group.letters)
            letter.restart();
    }
}

void StatPanel::startCircles(bool relax, int totalWidth)
{
    for (const StatCircleRow& row : circleRows)
    {
        const IPoint at = origin + row.pos;
        staticGroup().add(std::make_unique<Stat::StatCircle>(row.texID, at.x, at.y, row.time(relax), row.timeScale,
                                                             row.startAngle, totalWidth));
    }
}

void StatPanel::update(float dt)
{
    elapsed += dt;
    for (auto& [name, group] : processGroups)
        group.update(dt);
    // The process groups are updated before this check; until a start, the static group has no
    // pieces after a reset.
    if (!running)
        return;
    for (auto& [key, group] : textGroups)
        group.update(dt);
    for (Stat::StatFlyFishka& chip : chips)
        chip.Update(dt);
    // After the pause the alpha grows by 5 a second, so the fade takes 0.2 seconds.
    buttonAlpha = buttonAlpha < 0.0f ? buttonAlpha + dt : std::min(buttonAlpha + 5.0f * dt, 1.0f);
    buttons->Update(dt);
}

void StatPanel::draw()
{
    {
        // Only the text groups are drawn relative to the origin. The pieces of the static group
        // had it added when they were made, so drawing them inside this block would shift them
        // twice.
        leveldraw::MatrixScope matrix;
        leveldraw::translate(static_cast<float>(origin.x), static_cast<float>(origin.y));
        for (auto& [key, group] : textGroups)
            group.draw();
    }
    for (auto& [name, group] : processGroups)
        group.draw();
    if (buttonAlpha > 0.0f && buttonAlpha <= 1.0f)
    {
        Render::BeginAlpha(buttonAlpha);
        buttons->Draw(IPoint(0, 0), 1.0f);
        Render::EndAlpha();
    }
}

void StatPanel::drawChips()
{
    for (Stat::StatFlyFishka& chip : chips)
        chip.Draw();
}

void StatPanel::showAll()
{
    // The update below adds the whole length to elapsed: a call at 2 seconds leaves 9, which is
    // past 7, and the next call returns here.
    if (elapsed > length)
        return;
    if (running)
    {
        staticGroup().showAtOnce();
        for (auto& [key, group] : textGroups)
        {
            if (group.state == StatTextGroup::Hidden)
                continue;
            group.state = StatTextGroup::ShownAtOnce;
            for (StatLetter& letter : group.letters)
                letter.showAtOnce();
        }
        for (Stat::StatFlyFishka& chip : chips)
            chip.showAtOnce();
    }
    // The pieces are switched to their final look first, then time jumps ahead. Timer and money
    // advance by the same length, even when the sheet is not running.
    update(length);
    if (levelTimer)
        levelTimer->Update(length);
    if (levelMoney)
        levelMoney->Update(length);
}

void StatPanel::reset()
{
    elapsed = 0.0f;
    length = kLength;
    running = false;
    buttonAlpha = 0.0f;
    staticGroup().clear();
    for (auto& [key, group] : textGroups)
    {
        // Hidden groups are left alone, and start decides their state anew.
        if (group.state == StatTextGroup::Hidden)
            continue;
        for (StatLetter& letter : group.letters)
            letter.rewind();
    }
    for (Stat::StatFlyFishka& chip : chips)
        chip.rewind();
    // From here a tally would run again on the money held, so reset must wait until the level is
    // over and done with.
    tallied = false;
    figures = TallyFigures();
}

bool StatPanel::mouseDown(const IPoint& point)
{
    // During the pause the alpha is negative, so a press reaches no button and is left to the
    // caller.
    if (!buttonsVisible())
        return false;
    // A button decides by hover: the press's own point counts, whatever move came before.
    buttons->MouseMove(point, nullptr);
    return buttons->MouseDown(point);
}

void StatPanel::mouseMove(const IPoint& point)
{
    if (buttonsVisible())
        buttons->MouseMove(point, nullptr);
}

void StatPanel::mouseUp(const IPoint& point)
{
    if (buttonsVisible())
        buttons->MouseUp(point);
}
