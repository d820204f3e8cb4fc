-- The fourth quest, in the hall: the evening fire. The drawer opens on matches and a bone; the
-- matches light the logs and the dog takes the bone. Each callback writes what happened to the log;
-- the text lines say what to do next.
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

-- What is left to do before the quest ends, and what the drawer still holds.
local quest4Left = {}
local quest4InDrawer = 0

local function quest4Done(goal)
    if not quest4Left[goal] then
        return
    end
    quest4Left[goal] = nil
    if next(quest4Left) == nil then
        WriteLog("Quest4 all done")
        QuestLockHint()
        FinishQuest()
    end
end

-- The story starts the quest with the shop and the hall in quest mode. The garden stays out of it:
-- the end of this quest tells only the hall and the shop that the quest is over.
function BeginQuest4()
    if Screen:isLayerOnScreen("Garden") then
        ShopSwitchScene()
    end
    for _, name in ipairs({"Shop", "Hall"}) do
        GUI:getLayer(name):getWidget(name):AcceptMessage(Message("QuestMode"))
    end
    StartQuest("Quest4")
end

function Quest4Start()
    WriteLog("Quest4Start")
    gameInfo:setLocalString("QuestName", "Quest4")
    quest4Left = {Fire = true, Dog = true}
    quest4InDrawer = 2
    QuestSetLayer("Hall")
    QuestPermanentItemSetVisible("OldKey", false)
    QuestAddText(args{id = "drawer", text = "Quest4TextDrawer"})
    gameInfo:SetShowHistory("FourthQuest")
    -- The dog waits at his place for the bone, clear of the quest's items.
    local dog = PersonOf("Dog")
    if dog ~= nil then dog:SetPosition(IPoint(520, 200)) end
end

function Quest4Finish()
    WriteLog("Quest4Finish")
    QuestPermanentItemSetVisible("OldKey", true)
end

function Quest4ItemMouseDown(name) WriteLog("Quest4ItemMouseDown " .. name) end

function Quest4ItemUserGet(name)
    WriteLog("Quest4ItemUserGet " .. name)
    if name == "Matches" then
        QuestAddText(args{id = "fire", text = "Quest4TextFire"})
    elseif name == "DogBone" then
        QuestAddText(args{id = "dog", text = "Quest4TextDog"})
    end
    if name == "Matches" or name == "DogBone" then
        quest4InDrawer = quest4InDrawer - 1
        if quest4InDrawer == 0 then
            QuestRemoveText(args{id = "drawer"})
            QuestCloseArea(1)
        end
    end
end

function Quest4ItemActivate(store)
    local name = store:getString("name1", "")
    WriteLog("Quest4ItemActivate " .. names(store))
    if name == "Logs" then
        QuestRemoveText(args{id = "fire"})
        QuestItemSetVisible(args{name = "Fire", visible = true})
        quest4Done("Fire")
    end
end

function Quest4DogUseItem(name)
    WriteLog("Quest4DogUseItem " .. name)
    QuestRemoveText(args{id = "dog"})
    quest4Done("Dog")
end

function Quest4ItemMerge(store) WriteLog("Quest4ItemMerge " .. names(store)) end
function Quest4ClickOnVelmer() WriteLog("Quest4ClickOnVelmer") end
function Quest4VelmerWrongItemActivate(name) WriteLog("Quest4VelmerWrongItemActivate " .. name) end
function Quest4VelmerWrongNumberItem(name) WriteLog("Quest4VelmerWrongNumberItem " .. name) end
function Quest4VelmerUseItem(name) WriteLog("Quest4VelmerUseItem " .. name) end
function Quest4ClickOnDog() WriteLog("Quest4ClickOnDog") end
function Quest4DogWrongItemActivate(name) WriteLog("Quest4DogWrongItemActivate " .. name) end
function Quest4DogWrongNumberItem(name) WriteLog("Quest4DogWrongNumberItem " .. name) end
function Quest4ItemWrongActivate(store) WriteLog("Quest4ItemWrongActivate " .. names(store)) end
function Quest4ItemWrongNumberActivate(store) WriteLog("Quest4ItemWrongNumberActivate " .. names(store)) end
function Quest4AtOnceItemActivate(store) WriteLog("Quest4AtOnceItemActivate " .. names(store)) end
function Quest4ItemEnd(store) WriteLog("Quest4ItemEnd " .. store:getString("name", "")) end
WriteLog("GameQuest4.lua ran")
