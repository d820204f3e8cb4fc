/*
 * Reads a point once at construction, and on each draw moves the world matrix there and draws the
 * texture at the origin. The push and pop keep that move from reaching whatever is drawn next.
 */
#include "Bonus/CreditsPredmet.h"

#include <rapidxml.hpp>

#include "Estate/FlightPathSet.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

CreditsPredmet::CreditsPredmet(const rapidxml::xml_node<char>& node, std::string objectName, float scale)
    : GardenStaticTexture(node, std::move(objectName)), timeScale(scale)
{
    const rapidxml::xml_node<char>* settings = node.first_node("AddParameters");
    const rapidxml::xml_node<char>* at = settings ? settings->first_node("Pos") : nullptr;
    // Without "AddParameters" or "Pos" the default-constructed point stays.
    if (at)
        pos = IPoint(readDecimalAttribute(*at, "x"), readDecimalAttribute(*at, "y"));
}

void CreditsPredmet::Draw()
{
    if (!texture)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(pos.x), static_cast<float>(pos.y), 0.0f));
    texture->DrawAtPoint(IPoint(0, 0));
    Render::device->PopMatrix();
}
