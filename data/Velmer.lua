-- The butler's script logic (see Person_Logic.lua for when each function is called): a short walk
-- or a pause, and a phrase from texts/speech.xml.

local function strollAndSay(x, y, textId)
    LP_WalkTo(IPoint(x, y), -1, 1)
    WaitAndSay("Velmer", 2, textId)
end

function Velmer_Logic()
    if not MaybeStartTreeTalk() then strollAndSay(417, 256, "Velmer_Hall") end
end
function Velmer_Garden_Logic() strollAndSay(300 + Random("VelmerStrollX", 0, 10) * 20, 120 + Random("VelmerStrollY", 0, 8) * 10, "Velmer_Garden") end
function Velmer_Quest_Logic() WaitAndSay("Velmer", 3, "Velmer_Quest") end
function Velmer_Tutorial_Logic(tutorialName) WaitAndSay("Velmer", 3, "Velmer_Tutorial") end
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

-- The butler's hooks. Messages he does not know himself come to Velmer_AcceptMessage before his
-- own handler; the shop tells him of the end game here: its closing dialogue starts
-- ("OnShowEndGameDialog") and, after the closing of the eyes, its panel is in
-- ("OnEndGameEffectsReady"), where he says his farewell.
function Velmer_AcceptMessage(message)
    local name = message:getPublisher()
    if name == "OnShowEndGameDialog" or name == "OnEndGameEffectsReady" then
        WriteLog("Velmer_AcceptMessage " .. name)
    end
    if name == "OnEndGameEffectsReady" and PersonOf("Velmer") ~= nil then
        Velmer_RunRandomActionEndGame()
    end
end

-- A click on the butler: he says so and sends a heart.
function VelmerOnClick(message)
    WriteLog("VelmerOnClick after " .. string.format("%.1f", message:getVariables():getFloat("TimeFromLastClick")) .. " s")
    local butler = PersonOf("Velmer")
    if butler == nil then return end
    butler:AcceptMessage(Message("TalkText", "Velmer_Click"))
    butler:AcceptMessage(Message("RunHearts"))
end

-- A click the scenes hand to the scripts (and the butler's, on his way to the phone, with the
-- seconds since his last click).
function OnClick(message)
    WriteLog("OnClick " .. message:getData() .. " after " ..
        string.format("%.1f", message:getVariables():getFloat("TimeFromLastClick")) .. " s")
end

-- The phone calls' script (PhoneDialog.xml): told of every phrase of the call that ended.
function PhoneDialogHeard(message)
    WriteLog("PhoneDialogHeard " .. message:getPublisher() .. " " .. message:getData())
end

-- His comments on what the player bought or redecorated.
function TalkAfterPurchase(purchase) WaitAndSay("Velmer", 2, "Velmer_Purchase") end
function TalkAfterDesign(purchase) WaitAndSay("Velmer", 2, "Velmer_Design") end
function Velmer_IsBuy(purchase) WaitAndSay("Velmer", 2, "Velmer_Purchase") end
function Velmer_NotBuy() WaitAndSay("Velmer", 1, "") end

-- The stick game is over.
function AfterPlayDog() WaitAndSay("Velmer", 2, "Velmer_AfterPlayDog") end

-- A developer key for a short cartoon: the demo only notes it.
function SomeMult(message) WriteLog("SomeMult " .. message:getPublisher()) end

-- The hall hands clicks on its objects to ClickOnObject; those the butler can use reach him as
-- "StartAction" with the name he knows them by.
local butlerClickNames = { Kennel = "Kennel", Phone = "Phone", Chair1 = "Kreslo", Bench = "Bench" }
function ClickOnObject(message)
    local name = butlerClickNames[message:getVariables():getString("name")]
    local butler = PersonOf("Velmer")
    if name == nil or butler == nil then return end
    local action = Message("StartAction")
    action:getVariables():setString("name", name)
    butler:AcceptMessage(action)
end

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
