-- Run once at the start of the splash phase, before the preload: the place for helpers that every
-- later script uses.
WriteLog("gui.lua ran")
