#include "Hall/Drums.h"

Drums::Drums(const rapidxml::xml_node<char>& node, std::string objectName) : GardenStaticTexture(node, std::move(objectName))
{
}

void Drums::Draw()
{
    // Occupied, the butler's own animation shows the drums: not even their effects are drawn.
    if (drumsState != kOccupied)
        GardenStaticTexture::Draw();
}

void Drums::DrawAppearing() { DrawGrowingUp(); }

void Drums::AcceptMessage(const Message& message)
{
    if (message.is("GetDrums"))
        drumsState = kBeingTaken;
    else if (message.is("SitDrums"))
        drumsState = kOccupied;
    else if (message.is("StandDrums"))
        drumsState = kFree;
}
