-- The butler's script logic (see Person_Logic.lua for when each function is called): a short walk
-- or a pause, and a phrase from texts/speech.xml.

local function strollAndSay(x, y, textId)
    LP_WalkTo(IPoint(x, y), -1, 1)
    WaitAndSay("Velmer", 2, textId)
end

function Velmer_Logic() strollAndSay(417, 256, "Velmer_Hall") end
function Velmer_Garden_Logic() strollAndSay(300 + Random("VelmerStrollX", 0, 10) * 20, 120 + Random("VelmerStrollY", 0, 8) * 10, "Velmer_Garden") end
function Velmer_Quest_Logic() WaitAndSay("Velmer", 3, "Velmer_Quest") end
function Velmer_Tutorial_Logic(tutorialName) WaitAndSay("Velmer", 3, "Velmer_Tutorial") end
function Velmer_Dialog_Action() WaitAndSay("Velmer", 1.5, "") end
function Velmer_RunRandomActionInMainMenu() WaitAndSay("Velmer", 5, "Velmer_Menu") end
function Velmer_RunRandomActionEndGame() WaitAndSay("Velmer", 4, "Velmer_EndGame") end

-- An idle action by name; the demo butler knows only the random walk and a pause.
function Velmer_RunRandomAction(action)
    if action == "RandomWalking" then
        strollAndSay(350, 150, "Velmer_Idle")
    else
        WaitAndSay("Velmer", 3, "Velmer_Idle")
    end
end

function Velmer_RunRandomActionMolcha(action)
    if action == "RandomWalking" then
        strollAndSay(350, 150, "")
    else
        WaitAndSay("Velmer", 3, "")
    end
end

local function screensaverAction(message)
    local variables = message:getVariables()
    if variables:getBool("silenty") then
        Velmer_RunRandomActionMolcha(variables:getString("nameAction"))
    else
        Velmer_RunRandomAction(variables:getString("nameAction"))
    end
end

function Velmer_RunRandomActionScreensaver_Garden(message) screensaverAction(message) end
function Velmer_RunRandomActionScreensaver_Hall(message) screensaverAction(message) end

-- Called at once when a behaviour has started that the scripts finish ("House": he went into the
-- house; the logic brings him back out when his waits have run).
function LP_AfterAction(action)
    WriteLog("LP_AfterAction " .. tostring(action))
end

-- The greeting at a stay point: the demo only logs who greets and with which tree.
function StartHelloPlayer(variables)
    if type(variables) == "userdata" then
        WriteLog("StartHelloPlayer " .. variables:getString("person") .. " " .. variables:getString("tree"))
    else
        WriteLog("StartHelloPlayer")
    end
end

WriteLog("Velmer.lua ran")
