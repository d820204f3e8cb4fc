/*
 * Takes a wall's reveal settings from its XML node on construction and writes them back under the
 * same child name when the hall is saved.
 */
#include "Hall/HallWall.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"

HallWall::HallWall(const rapidxml::xml_node<char>& node, std::string objectName)
    : RevealedWall(node, std::move(objectName))
{
    if (const rapidxml::xml_node<char>* settings = node.first_node("AddParameters")) {
        ReadWallSettings(*settings);
        return;
    }
    logError("Hall wall \"" + name + "\" has no \"AddParameters\"; it keeps the default reveal");
    // The time scale depends on the wall's width, so it is worked out here rather than left at a
    // fixed value.
    timeScale = WidthTimeScale();
}

void HallWall::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    TiXmlElement settings("AddParameters");
    settings.SetAttribute("FromLeft", fromLeft ? "1" : "0");
    if (!buySound.empty())
        settings.SetAttribute("buy_sound", buySound);
    settings.SetAttribute("timeScale", FloatToString(timeScale));
    // A value of exactly 1.2 is left out, as are a zero pause and an unset effect below, so
    // reading must supply the same values.
    if (timeScaleEff != 1.2f)
        settings.SetAttribute("timeScaleEff", FloatToString(timeScaleEff));
    if (pauseEff != 0.0f)
        settings.SetAttribute("pauseEff", FloatToString(pauseEff));
    if (nameEff != kNoEffect)
        settings.SetAttribute("nameEff", nameEff);
    // Written in full: a key truncated to whole units would move the path on every save.
    const auto& xs = pathX.getKeys();
    const auto& ys = pathY.getKeys();
    // A key needs both coordinates, so the loop stops at the shorter curve.
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        TiXmlElement key("Key");
        key.SetAttribute("x", FloatToString(xs[i].value));
        key.SetAttribute("y", FloatToString(ys[i].value));
        settings.InsertEndChild(key);
    }
    element->InsertEndChild(settings);
}
