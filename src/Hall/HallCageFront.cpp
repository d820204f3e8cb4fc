/*
 * Draws the front picture over the birds, reading the place, appearance and effects from a
 * HallCage it holds by reference, which must outlive it.
 */
#include "Hall/HallCageFront.h"

#include "Hall/HallCage.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

HallCageFront::HallCageFront(const std::string& frontName, HallCage& ownCage)
    : GardenCageFront(frontName, ownCage), hallCage(ownCage)
{
}

void HallCageFront::Draw()
{
    if (hallCage.appearing) {
        DrawAppearing();
    } else {
        const IPoint at = hallCage.GetPosition();
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f));
        if (texture)
            texture->DrawAtPoint(IPoint());
        Render::device->PopMatrix();
    }
    // Stands outside the branch, so the effects show during the appearance too.
    hallCage.effects.Draw();
}

void HallCageFront::DrawAppearing() { drawRevealedAt(hallCage.GetPosition()); }
