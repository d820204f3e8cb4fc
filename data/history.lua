-- One of the game scripts the loading runs in a fixed order before "start.lua". Its subsystem fills
-- it when it lands; until then it only says that it ran.
WriteLog("history.lua ran")
