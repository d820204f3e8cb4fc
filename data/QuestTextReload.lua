-- Run by the key T during a quest: the quest texts are read again, so that a writer sees a changed
-- line at once.
LoadText("texts/quests.xml")
WriteLog("QuestTextReload.lua ran")
