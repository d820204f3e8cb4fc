#include "Hall/Drums.h"

Drums::Drums(const rapidxml::xml_node<char>& node, std::string objectName) : GardenStaticTexture(node, std::move(objectName))
{
}

void Drums::Draw()
{
    if (drumsState == kOccupied)
        return;
    if (appearing) {
        DrawAppearing();
    } else if (texture) {
        pushPlace();
        drawPicture(texture, IPoint());
        popPlace();
    }
    effects.Draw();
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
