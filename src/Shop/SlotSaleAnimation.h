#pragma once
// The sale sticker's flight onto the sale purchase's slot, one copy for all slots: read by the shop
// from "Shop_Settings.xml" ("SlotInfo") and used by every slot that shows the sale.
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class TiXmlElement;
namespace Render {
class Texture;
}

struct SlotSaleAnimation
{
    float timeJump = 0.0f;
    float timeScale = 1.0f;
    SplinePath<float> scalePath;
    SplinePath<FPoint> posPath;
    SplinePath<float> anglePath;
    // "#p8sale"
    Render::Texture* sticker = nullptr;
    IPoint stickerOffset{-5, -41};
    FPoint stickerCentre;

    // False when a path has no key: the sticker then appears without its flight.
    bool HasSplines() const;
    // Reads "timeJump", "timeScale" and the three paths of a "SlotInfo" element (null: empty
    // paths, logged); each path is emptied first.
    void Read(const TiXmlElement* slotInfo);
};

SlotSaleAnimation& slotSaleAnimation();
