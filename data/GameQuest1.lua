-- The first quest's callbacks: each one writes what happened to the log, and the quest answers the
-- few steps that change the scene (the candle shows once the door is open, the tap drips after the
-- pipe is mended).
local function item(name, key, value)
    local v = VariableSet()
    v:setString("name", name)
    v:setBool(key, value)
    return v
end

local function names(store)
    return store:getString("name1", "") .. "," .. store:getString("name2", "")
end

function Quest1Start()
    WriteLog("Quest1Start")
    gameInfo:setLocalString("QuestName", "Quest1")
end

function Quest1Finish()
    WriteLog("Quest1Finish")
end

function Quest1ItemMouseDown(name) WriteLog("Quest1ItemMouseDown " .. name) end
function Quest1ItemUserGet(name) WriteLog("Quest1ItemUserGet " .. name) end
function Quest1ClickOnVelmer() WriteLog("Quest1ClickOnVelmer") end
function Quest1VelmerWrongItemActivate(name) WriteLog("Quest1VelmerWrongItemActivate " .. name) end
function Quest1VelmerWrongNumberItem(name) WriteLog("Quest1VelmerWrongNumberItem " .. name) end
function Quest1VelmerUseItem(name) WriteLog("Quest1VelmerUseItem " .. name) end
function Quest1ClickOnDog() WriteLog("Quest1ClickOnDog") end
function Quest1DogWrongItemActivate(name) WriteLog("Quest1DogWrongItemActivate " .. name) end
function Quest1DogWrongNumberItem(name) WriteLog("Quest1DogWrongNumberItem " .. name) end
function Quest1DogUseItem(name) WriteLog("Quest1DogUseItem " .. name) end
function Quest1ItemMerge(store) WriteLog("Quest1ItemMerge " .. names(store)) end
function Quest1ItemWrongActivate(store) WriteLog("Quest1ItemWrongActivate " .. names(store)) end
function Quest1ItemWrongNumberActivate(store) WriteLog("Quest1ItemWrongNumberActivate " .. names(store)) end
function Quest1AtOnceItemActivate(store) WriteLog("Quest1AtOnceItemActivate " .. names(store)) end
function Quest1ItemEnd(store) WriteLog("Quest1ItemEnd " .. store:getString("name", "")) end

function Quest1ItemActivate(store)
    local name = store:getString("name1", "")
    WriteLog("Quest1ItemActivate " .. names(store))
    if name == "Door" then
        QuestItemSetVisible(item("Candle", "visible", true))
    elseif name == "Pipe" then
        QuestItemSetWork(item("Tap", "work", true))
    end
end
WriteLog("GameQuest1.lua ran")
