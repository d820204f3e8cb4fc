/*
 * These helpers carry a decoration from its XML settings to its appearance on screen: the caller
 * reads a time scale, turns the appear progress into a ratio with it, and passes that ratio to the
 * reveal drawing.
 */
#include "Hall/HallDecorationParts.h"

#include <algorithm>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/SceneTextures.h"
#include "Render/Draw2D.h"
#include "Xml/Attributes.h"
#include "math/FPoint.h"

IPoint DecorationChildPoint(const rapidxml::xml_node<char>& node, const char* childName)
{
    return IPoint(node.first_node(childName));
}

float DecorationTimeScale(const rapidxml::xml_node<char>& node)
{
    return Xml::getFloatAttribute(&node, "local_time_scale", 1.0f);
}

// With a scale of 2, progress 0.3 gives 0.6, and progress from 0.5 on stays at 1.
float DecorationRevealRatio(float appearProgress, float timeScale) { return std::min(appearProgress * timeScale, 1.0f); }

void DrawDecorationRevealed(Render::Texture* picture, const IPoint& at, float ratio)
{
    if (picture)
        Render::DrawTextureRevealBottomToTop(picture, FPoint(static_cast<float>(at.x), static_cast<float>(at.y)), ratio,
                                             10.0f);
}

Render::Texture* DecorationTexture(const std::string& id) { return id.empty() ? nullptr : getSceneTexture("#" + id); }
