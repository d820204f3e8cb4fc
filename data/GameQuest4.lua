-- The fourth quest, in the hall: the evening fire. The drawer opens on matches and a bone; the
-- matches light the logs and the dog takes the bone. Each callback writes what happened to the log;
-- the text lines say what to do next.
local args = QuestArgs

-- What is left to do before the quest ends, and what the drawer still holds.
local quest4Goals = QuestGoals("Quest4")
local quest4InDrawer = 0

-- The story starts the quest with the shop and the hall in quest mode. The garden stays out of it:
-- the end of this quest tells only the hall and the shop that the quest is over.
function BeginQuest4()
    if Screen:isLayerOnScreen("Garden") then
        ShopSwitchScene()
    end
    QuestBegin("Quest4", {"Shop", "Hall"})
end

function Quest4Start()
    WriteLog("Quest4Start")
    gameInfo:setLocalString("QuestName", "Quest4")
    quest4Goals.set{"Fire", "Dog"}
    quest4InDrawer = 2
    QuestSetLayer("Hall")
    QuestPermanentItemSetVisible("OldKey", false)
    QuestAddText(args{id = "drawer", text = "Quest4TextDrawer"})
    gameInfo:SetShowHistory("FourthQuest")
    -- The butler walks to his place and waits there, clear of the dog (the first quest's place: its
    -- items lie where this one's do). A game started since the first two quests has no place of
    -- theirs: he would wait wherever his day left him, perhaps over the dog.
    QuestVelmerPlace = IPoint(417, 256)
    -- The dog waits at his place for the bone, clear of the quest's items.
    local dog = PersonOf("Dog")
    if dog ~= nil then dog:SetPosition(IPoint(520, 200)) end
end

function Quest4Finish()
    WriteLog("Quest4Finish")
    QuestPermanentItemSetVisible("OldKey", true)
end

function Quest4ItemUserGet(name)
    QuestLogCallback("Quest4", "ItemUserGet", name)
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
    QuestLogCallback("Quest4", "ItemActivate", store)
    if name == "Logs" then
        QuestGoalReached(quest4Goals, "Fire", "fire", "Fire")
    end
end

function Quest4DogUseItem(name)
    QuestLogCallback("Quest4", "DogUseItem", name)
    QuestGoalReached(quest4Goals, "Dog", "dog")
end

-- The callbacks this quest only logs.
QuestLogOnlyCallbacks("Quest4", {
    "ItemMouseDown", "ItemMerge", "ItemWrongActivate", "ItemWrongNumberActivate",
    "AtOnceItemActivate", "ItemEnd",
    "ClickOnVelmer", "VelmerWrongItemActivate", "VelmerWrongNumberItem", "VelmerUseItem",
    "ClickOnDog", "DogWrongItemActivate", "DogWrongNumberItem",
})

WriteLog("GameQuest4.lua ran")
