-- The credits screen's handler: run by its layer file before the layer is made. The show starts
-- again each time the layer opens; the layer is popped once, however many "Exit" posts the faded
-- screen sends before it is gone.

-- Each step is logged; once the screen has closed, the end game's credits hand the player back to
-- the shop (scripts/shop.lua).
function CreditsStep(text)
    WriteLog("credits: " .. text)
    if text == "closed" and ShopAfterCredits then
        ShopAfterCredits()
    end
end

CreditsHandler = ScreenLayerHandler("Credits", "Credits", "Reset", CreditsStep)
