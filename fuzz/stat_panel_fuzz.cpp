// The statistics sheet ("Statistics.xml", every row kind) and the text effects its letters follow
// ("TextEffect.xml"): the input is the sheet, then "\n--\n", then the effects. The panel reads
// both, settles a level's money alone and with the sheet, runs and draws the sheet, shows it all
// at once, and is reset and started again, in normal and relax mode.
#include "FuzzSupport.h"
#include "Levels/LevelMoney.h"
#include "Levels/StatPanel.h"
#include "Levels/TextEffects.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [sheet, effects] = fuzz::splitInput(data, size);
    fuzz::writeFile(StatPanel::kFile, sheet);
    fuzz::writeFile(TextEffects::kFile, effects);
    gameInfo.getISpyParameters().setInt("Money_Max_Time_Bonus", 1000);
    gameInfo.getISpyParameters().setInt("Money_Quantum_Time_Bonus", 50);
    for (bool relax : {false, true})
    {
        gameInfo.setRelaxMode(relax);
        gameInfo.setLocalInt("LevelNumber", relax ? 1 : 0);
        gameInfo.setLocalInt("Cash", 0);
        LevelMoney money;
        money.addSellMoney(relax ? 1200 : 120);
        StatPanel panel(nullptr);
        panel.setLevelMoney(&money);
        panel.tallyWithoutPanel();
        panel.start();
        for (int frame = 0; frame < 6; ++frame)
        {
            panel.update(0.4f);
            panel.draw();
            panel.drawChips();
        }
        panel.showAll();
        panel.draw();
        panel.reset();
        panel.start();
        panel.update(0.1f);
        panel.draw();
    }
    gameInfo.setRelaxMode(false);
    return 0;
}
