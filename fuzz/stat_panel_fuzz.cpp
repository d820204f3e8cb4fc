// The statistics sheet's money rows ("Number" of "Statistics.xml"), read by the statistics panel,
// which then settles a level's money both ways: alone and with the sheet, in normal and relax mode.
#include "FuzzSupport.h"
#include "Levels/LevelMoney.h"
#include "Levels/StatPanel.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(StatPanel::kFile, data, size);
    gameInfo.getISpyParameters().setInt("Money_Max_Time_Bonus", 1000);
    gameInfo.getISpyParameters().setInt("Money_Quantum_Time_Bonus", 50);
    for (bool relax : {false, true})
    {
        gameInfo.setRelaxMode(relax);
        gameInfo.setLocalInt("LevelNumber", relax ? 1 : 0);
        gameInfo.setLocalInt("Cash", 0);
        LevelMoney money;
        money.addSellMoney(120);
        StatPanel panel(nullptr);
        panel.setLevelMoney(&money);
        panel.tallyWithoutPanel();
        panel.start();
        panel.reset();
        panel.start();
    }
    gameInfo.setRelaxMode(false);
    return 0;
}
