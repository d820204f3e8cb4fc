-- One of the game scripts the loading runs in a fixed order before "start.lua": the game's balance
-- over its history of levels.
WriteLog("history.lua ran")

-- The balance values of the hidden-object level of that absolute number (0 for the first level):
-- the level's time limit in seconds, and the time bonus (the most bonus for a level won at once,
-- paid in whole quanta of the share of time left).
function GetISpyParameters(levelNumber)
    local parameters = VariableSet()
    parameters:setFloat("Level_Time_Limit", math.max(240, 300 - 5 * levelNumber))
    parameters:setInt("Money_Max_Time_Bonus", 1000)
    parameters:setInt("Money_Quantum_Time_Bonus", 50)
    return parameters
end
