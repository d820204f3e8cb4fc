-- The hidden-object layer's handler: when the layer opens it reads the level settings and starts
-- the level; the level screen tells it when the level is over. With "DevMode" it also opens the
-- editors' drop lists (scripts/editors.lua).
function ISpyFieldHandler(message)
    local level = GUI:getLayer("ISpyField"):getWidget("ISpyField")
    if message:is("Layer", "Init") then
        level:AcceptMessage(Message("FirstStartLayer"))
        if gameInfo:getBool("TEST_ISPY_MODE") then
            -- The developer's road: the levels of "Levels.xml" one after the other (F8, F9).
            level:AcceptMessage(Message("StartTestMode"))
        else
            level:AcceptMessage(Message("init level"))
            level:AcceptMessage(Message("OnHideCrossISpy"))
        end
        WriteLog("ispy: level started")
    elseif message:is("end level") then
        WriteLog("ispy: level over")
        -- Back to the shop, which starts the next level.
        Screen:popLayer()
        if not Screen:isLayerOnScreen("Shop") then
            Screen:pushLayer("Shop")
        end
    elseif EditorDevModeMessage(message, level) then
        return
    end
end

-- The balance values of a hidden-object level (the player's absolute level number): how long a
-- customer keeps each heart (seconds; the "Relax_" times in relax mode) and what it pays (coins),
-- the level's time limit (seconds) and the time bonus (the most bonus for a level won at once,
-- paid in whole quanta of the share of time left). Times are floats and money is ints: the game
-- reads each with its own kind.
function GetISpyParameters(level)
    local p = VariableSet()
    local quicker = math.min(level or 0, 10)
    p:setFloat("Time_3_Heart", 30 - quicker)
    p:setFloat("Time_2_Heart", 45 - quicker)
    p:setFloat("Time_1_Heart", 60 - quicker)
    p:setFloat("Relax_Time_3_Heart", 180)
    p:setFloat("Relax_Time_2_Heart", 240)
    p:setFloat("Relax_Time_1_Heart", 300)
    p:setInt("Money_Base", 100)
    p:setInt("Money_1_Heart", 10)
    p:setInt("Money_2_Heart", 20)
    p:setInt("Money_3_Heart", 30)
    p:setInt("Money_Base_Excess", 40)
    p:setInt("Money_Collector", 250)
    p:setFloat("Level_Time_Limit", math.max(240, 300 - 5 * (level or 0)))
    p:setInt("Money_Max_Time_Bonus", 1000)
    p:setInt("Money_Quantum_Time_Bonus", 50)
    -- How many of a level's thermometer and photo pickups and coins stay in the scene.
    p:setInt("countTermoHint", 1)
    p:setInt("countPhotoHint", 1)
    p:setInt("countCoins", 1)
    return p
end
