/*
 * Builds an aquarium from its XML element, animates it and paints it in layers from back to front.
 * The constructor resolves the textures, fits the grass grid to its picture and starts the
 * optional effect. Update then bends the grid and moves the fish, and Draw paints the state those
 * steps left. DrawAppearing works from the same textures and fish but brings them in gradually.
 * WriteXml puts the settings back under the keys the constructor reads.
 */
#include "Hall/HallAquarium.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "Estate/DecorationXml.h"
#include "Hall/HallDecorationParts.h"
#include "Render/ColorStack.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

HallAquarium::HallAquarium(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)), localTimeScale(DecorationTimeScale(node))
{
    const rapidxml::xml_node<char>* settings = node.first_node("AddParameters");
    if (settings) {
        texTopID = Xml::getStringAttribute(settings, "texTop");
        texGrassID = Xml::getStringAttribute(settings, "texGrass");
        posTop = DecorationChildPoint(*settings, "posTop");
        posGrass = DecorationChildPoint(*settings, "posGrass");
        // Written back under the same key, so that a saved aquarium keeps its effect.
        effectName = Xml::getStringAttribute(settings, "effect");
        for (const rapidxml::xml_node<char>* element = settings->first_node("Fish"); element;
             element = element->next_sibling("Fish"))
            fish.push_back(std::make_unique<AquariumFish>(*element));
    }
    texTop = DecorationTexture(texTopID);
    texGrass = DecorationTexture(texGrassID);
    const IRect grassSize = texGrass ? texGrass->getTextureRect() : IRect();
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (texGrass)
        texGrass->scaleUVRect(uv, uv);
    // The grid lies in the object's own coordinates, because Draw paints it between pushPlace and
    // popPlace. Without a grass texture it gets a default rectangle's size, and Draw then skips
    // it.
    grassGrid.setRectF(IRect(posGrass.x, posGrass.y, grassSize.width, grassSize.height), uv);
    if (!effectName.empty())
        if (ParticleEffect* started = aquariumEffects.AddEffect(effectName)) {
            started->SetPosition(FPoint(0.0f, 0.0f));
            started->Reset();
        }
}

void HallAquarium::drawFish()
{
    for (const auto& each : fish)
        each->Draw();
}

void HallAquarium::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        pushPlace();
        if (texture)
            drawPicture(texture, IPoint());
        if (texGrass) {
            // The grid is handed no texture, so the grass picture has to be bound before it draws.
            texGrass->Bind();
            grassGrid.Draw();
        }
        drawFish();
        aquariumEffects.Draw();
        if (texTop)
            drawPicture(texTop, posTop);
        popPlace();
    }
    effects.Draw();
}

void HallAquarium::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    if (appearProgress < 1.0f) {
        const float ratio = DecorationRevealRatio(appearProgress, localTimeScale);
        DrawDecorationRevealed(texture, IPoint(), ratio);
        DrawDecorationRevealed(texGrass, posGrass, ratio);
        // The fish fade in while the three pictures are uncovered: at a progress of 0.25 they are
        // drawn with alpha 0.25. From a progress of 1 on, this method paints nothing.
        Render::BeginAlpha(appearProgress);
        drawFish();
        Render::EndAlpha();
        DrawDecorationRevealed(texTop, posTop, ratio);
    }
    popPlace();
}

void HallAquarium::Update(float dt)
{
    const float sway = std::min(time, 1.0f);
    // The sideways offset is sin(time + column + row) * row * sway, worked out afresh from time on
    // each update. Row 0 therefore stays put, and neighbouring columns lag one radian apart. At
    // time 2, column 1 and row 3 give sin(6) * 3, about -0.84; at time 0.5 the sway factor halves
    // the result.
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < 5; ++row)
            grassGrid.setVertexOffset(column, row, std::sin(time + static_cast<float>(column + row)) *
                                                        static_cast<float>(row) * sway,
                                      0.0f, Render::DistortionGrid::FROM_REST);
    for (const auto& each : fish)
        each->Update(dt);
    GardenStaticTexture::Update(dt);
}

void HallAquarium::AcceptMessage(const Message& message)
{
    GardenStaticTexture::AcceptMessage(message);
    if (message.is("trigger2")) {
        for (const auto& each : fish)
            each->Reset(true);
    } else if (message.is("triggerSet")) {
        for (const auto& each : fish)
            each->Reset(false);
    }
}

void HallAquarium::Reset(bool appear, float pause)
{
    // A reset without appearance leaves the fish as they are.
    if (appear)
        for (const auto& each : fish)
            each->Reset(true);
    GardenStaticTexture::Reset(appear, pause);
}

void HallAquarium::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    element->SetAttribute("local_time_scale", FloatToString(localTimeScale));
    TiXmlElement settings("AddParameters");
    settings.SetAttribute("texTop", texTopID);
    settings.SetAttribute("texGrass", texGrassID);
    WriteOffsetXml(&settings, "posTop", posTop);
    WriteOffsetXml(&settings, "posGrass", posGrass);
    if (!effectName.empty())
        settings.SetAttribute("effect", effectName);
    for (const auto& each : fish) {
        TiXmlElement element("Fish");
        each->WriteXml(&element);
        // TinyXML inserts a copy, so each fish must be fully written before this call, and the
        // settings likewise before they join the outer element.
        settings.InsertEndChild(element);
    }
    element->InsertEndChild(settings);
}
