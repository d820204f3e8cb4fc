-- The hall's script: the handler of the layer "Hall" and the functions the hall scene calls.

function HallLog(text)
    WriteLog("hall: " .. text)
end

-- A click on a scene object that belongs to a purchase (or on the dog, the phone, the armchair):
-- the message carries the purchase's name, its state as "progress" and the clicked object's name.
function ClickOnObject(message)
    local v = message:getVariables()
    HallLog("ClickOnObject " .. v:getString("name") .. " " .. v:getInt("progress") .. " " .. v:getString("nameObject"))
end

-- Every click in the hall that the butler does not take, with the name of the object under the
-- mouse (empty over nothing).
function OnClickHall(name)
    HallLog("OnClickHall " .. name)
end

-- The hall calls this when the eyes have closed over the room at the end of the story; the
-- celebration's rockets, guests and balloons follow when the eyes open again.
function StartEndGameEffect()
    HallLog("the end-game effect starts")
end

-- The handler of the layer "Hall".
function HallHandler(message)
    if message:is("PushDogName") then
        -- The dog's naming window arrives with the shop's windows.
        HallLog("the dog wants a name")
    elseif message:is("CloseWindow") then
        HallLog("screensaver ends")
        CloseApplication()
    elseif message:is("ExitScreenSaverPreview") then
        -- The preview started from the game's options ends; the game goes back to where it was.
        HallLog("screensaver preview ends")
        gameInfo:setBool("ScreensaverFromGame", false)
        Screen:popLayer()
    elseif message:is("GoToGardenQuest") then
        -- The garden arrives later; until then the hall stays.
        HallLog("the garden is not there yet")
    end
end
