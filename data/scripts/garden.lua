-- The garden's script: the handler of the layer "Garden", the functions the garden scene calls, and
-- the scripts' side of the garden's life: building it once, starting it, loading and storing the
-- player's garden, and the fireworks.

function GardenLog(text)
    WriteLog("garden: " .. text)
end

local gardenBuilt = false

local function gardenWidget()
    return GUI:getLayer("Garden"):getWidget("Garden")
end

function GardenSend(publisher, data)
    gardenWidget():AcceptMessage(Message(publisher, data or ""))
end

-- The garden is built once ("FirstTimeLoad" reads its file and the player's digits); after that
-- it is only started again and given the player's garden.
function FirstTimeLoad()
    if gardenBuilt then
        return
    end
    gardenBuilt = true
    GardenSend("FirstTimeLoad")
end

function InitGarden()
    GardenSend("InitGarden")
end

function LoadGarden()
    GardenSend("LoadGarden")
end

function SaveGarden()
    GardenSend("SaveGarden")
end

function StartSalute()
    GardenLog("salute")
    GardenSend("StartSalute")
end

-- The garden on screen, built and in the active player's looks.
function OpenGarden()
    FirstTimeLoad()
    LoadGarden()
    InitGarden()
    Screen:pushLayer("Garden")
    GardenLog("open " .. gameInfo:getLocalString("GardenGardenProgress", ""))
end

-- Every click in the garden that the butler and the birds do not take, with the name of the
-- object under the mouse (empty over nothing).
function OnClickGarden(name)
    GardenLog("OnClickGarden " .. name)
end

-- The handler of the layer "Garden".
function GardenHandler(message)
    if message:is("CloseWindow") then
        GardenLog("screensaver ends")
        CloseApplication()
    elseif message:is("ExitScreenSaverPreview") then
        GardenLog("screensaver preview ends")
        gameInfo:setBool("ScreensaverFromGame", false)
        Screen:popLayer()
    end
end
