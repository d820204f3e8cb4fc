-- Run by the level screen's developer key "h" after the player's shown hints were forgotten: the
-- tutorial's hints come again from the next level on.
WriteLog("Tutorial: the hints will be shown again")
