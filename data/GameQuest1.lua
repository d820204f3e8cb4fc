-- The first quest's callbacks: each one writes what happened to the log, and the quest answers the
-- steps that change the scene: text lines say what to do next, the candle shows beside the opened
-- door, the dripping tap can be turned off once the pipe is mended, the chest closes for good once
-- it is empty, and the quest ends when the door, the tap and the butler's and the dog's wishes are
-- done.
local function args(values)
    local v = VariableSet()
    for key, value in pairs(values) do
        if type(value) == "boolean" then
            v:setBool(key, value)
        elseif type(value) == "number" then
            v:setInt(key, value)
        else
            v:setString(key, value)
        end
    end
    return v
end

local function names(store)
    return store:getString("name1", "") .. "," .. store:getString("name2", "")
end

-- What is left to do before the quest ends.
local quest1Left = {}
local quest1FromChest = 0

local function quest1Done(goal)
    if not quest1Left[goal] then
        return
    end
    quest1Left[goal] = nil
    if next(quest1Left) == nil then
        WriteLog("Quest1 all done")
        QuestLockHint()
        FinishQuest()
    end
end

-- The story starts the quest with the shop, the hall and the garden in quest mode (the hall and
-- the garden then draw the quest's items).
function BeginQuest1()
    for _, name in ipairs({"Shop", "Hall", "Garden"}) do
        GUI:getLayer(name):getWidget(name):AcceptMessage(Message("QuestMode"))
    end
    StartQuest("Quest1")
end

function Quest1Start()
    WriteLog("Quest1Start")
    gameInfo:setLocalString("QuestName", "Quest1")
    quest1Left = {Door = true, Pipe = true, Velmer = true, Dog = true}
    quest1FromChest = 0
    QuestSetLayer("Hall")
    -- The old key on the wall would be taken for a quest item.
    QuestPermanentItemSetVisible("OldKey", false)
    QuestAddText(args{id = "door", text = "Quest1TextDoor"})
    QuestAddText(args{id = "pipe", text = "Quest1TextPipe"})
    -- The butler also takes the fishing rod, the dog the coin from the chest; the fishing rod's hook
    -- lifts the door's latch as well as the wrench does.
    QuestVelmerAddNeed(args{need = "FishingRod"})
    QuestDogAddNeed(args{need = "Coin"})
    QuestItemAddNeed(args{name = "Door", need = "FishingRod"})
    -- Where the butler and the dog wait for what the player brings them (clear of the quest's
    -- items, so that a click there is a click on them); the butler walks there (Velmer.lua). The
    -- dog comes into the hall with the first quest and waits at its place.
    QuestVelmerPlace = IPoint(417, 256)
    gameInfo:SetShowHistory("FirstQuest")
    local dog = PersonOf("Dog")
    if dog ~= nil then dog:SetPosition(IPoint(520, 200)) end
end

function Quest1Finish()
    WriteLog("Quest1Finish")
    QuestPermanentItemSetVisible("OldKey", true)
end

function Quest1ItemMouseDown(name)
    WriteLog("Quest1ItemMouseDown " .. name)
    if name == "Chest" and not QuestTextExist(args{id = "chest"}) and quest1FromChest == 0 then
        QuestAddText(args{id = "chest", text = "Quest1TextChest"})
    end
end

function Quest1ItemUserGet(name)
    WriteLog("Quest1ItemUserGet " .. name)
    if name == "Wrench" then
        QuestChangeText(args{id = "door", text = "Quest1TextDoorWrench"})
    elseif name == "Ring" or name == "Coin" then
        quest1FromChest = quest1FromChest + 1
        if quest1FromChest == 2 then
            QuestRemoveText(args{id = "chest"})
            QuestCloseArea(1)
        end
    end
end

function Quest1ClickOnVelmer() WriteLog("Quest1ClickOnVelmer") end
function Quest1VelmerWrongItemActivate(name) WriteLog("Quest1VelmerWrongItemActivate " .. name) end
function Quest1VelmerWrongNumberItem(name) WriteLog("Quest1VelmerWrongNumberItem " .. name) end
function Quest1VelmerUseItem(name)
    WriteLog("Quest1VelmerUseItem " .. name)
    quest1Done("Velmer")
end
function Quest1ClickOnDog() WriteLog("Quest1ClickOnDog") end
function Quest1DogWrongItemActivate(name) WriteLog("Quest1DogWrongItemActivate " .. name) end
function Quest1DogWrongNumberItem(name) WriteLog("Quest1DogWrongNumberItem " .. name) end
function Quest1DogUseItem(name)
    WriteLog("Quest1DogUseItem " .. name)
    quest1Done("Dog")
end
function Quest1ItemMerge(store) WriteLog("Quest1ItemMerge " .. names(store)) end
function Quest1ItemWrongActivate(store) WriteLog("Quest1ItemWrongActivate " .. names(store)) end
function Quest1ItemWrongNumberActivate(store) WriteLog("Quest1ItemWrongNumberActivate " .. names(store)) end
function Quest1AtOnceItemActivate(store) WriteLog("Quest1AtOnceItemActivate " .. names(store)) end

function Quest1ItemEnd(store)
    local name = store:getString("name", "")
    WriteLog("Quest1ItemEnd " .. name)
    if name == "Tap" then
        quest1Done("Pipe")
    end
end

function Quest1ItemActivate(store)
    local name = store:getString("name1", "")
    WriteLog("Quest1ItemActivate " .. names(store))
    if name == "Door" then
        QuestRemoveText(args{id = "door"})
        -- The candle lights up just right of the door.
        local x = QuestItemGetX(args{name = "Door"})
        local y = QuestItemGetY(args{name = "Door"})
        QuestItemSetPosition(args{name = "Candle", x = x + 60, y = y - 10})
        QuestItemSetVisible(args{name = "Candle", visible = true})
        quest1Done("Door")
    elseif name == "Pipe" then
        QuestRemoveText(args{id = "pipe"})
        -- Mended, the pipe lets the tap be turned off: a click takes it away.
        QuestItemSetWork(args{name = "Tap", work = true})
    elseif name == "Tap" then
        QuestItemSetVisible(args{name = "Tap", visible = false, now = true})
    end
end
WriteLog("GameQuest1.lua ran")
