/*
 * Shows a guest who alternates between a first animation and randomly picked ones. The constructor
 * pairs each animation it can load with a shift, Update() advances the current one and chooses the
 * next when it ends, and Draw() paints it at the guest's place. `current` is an index into
 * `dances`, so Update() and Draw() return early when nothing was loaded.
 */
#include "Hall/HallEndPerson.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/DecorationXml.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

const char* const kGuestSettings = "AddParameters";

// The shifts are matched to the "Anim" elements by position, so the order in the XML matters.
std::vector<IPoint> guestShifts(const rapidxml::xml_node<char>& settings)
{
    std::vector<IPoint> shifts;
    for (const rapidxml::xml_node<char>* each = settings.first_node("AnimShift"); each;
         each = each->next_sibling("AnimShift"))
        shifts.emplace_back(Xml::getIntAttribute(each, "x"), Xml::getIntAttribute(each, "y"));
    return shifts;
}

} // namespace

HallEndPerson::HallEndPerson(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
    const rapidxml::xml_node<char>* settings = node.first_node(kGuestSettings);
    if (!settings || !settings->first_node("Anim")) {
        inert = true;
        logError("Hall: the guest \"" + name + "\" has no \"AddParameters\" with an \"Anim\"; it is not shown");
        return;
    }
    size = Xml::getFloatAttribute(settings, "size");
    mirror = Xml::getStringAttribute(settings, "mirror") == "true";
    shifts = guestShifts(*settings);
    for (const rapidxml::xml_node<char>* each = settings->first_node("Anim"); each; each = each->next_sibling("Anim"))
        animationNames.push_back(Xml::getStringAttribute(each, "name"));
    // The index counts the names, not the loaded dances, so an animation that fails to load does
    // not displace the later shifts. If the second of three is missing, the third still gets the
    // third shift.
    for (std::size_t i = 0; i < animationNames.size(); ++i) {
        std::shared_ptr<Render::StreamingAnimation> animation =
            Core::ResourceManagerImpl::instance().getStreamingAnimation(animationNames[i]);
        // A missing shift draws at the guest's own place.
        if (animation)
            dances.push_back(Dance {std::move(animation), i < shifts.size() ? shifts[i] : IPoint()});
    }
    if (!dances.empty())
        startCurrent();
}

// Needs at least one dance, as it indexes without a check. Clearing `bounced` matters for a
// looping animation, which would otherwise count as ended at the next update.
void HallEndPerson::startCurrent()
{
    Render::StreamingAnimation& animation = *dances[static_cast<std::size_t>(current)].animation;
    animation.setFrame(animation.firstFrame);
    animation.playing = true;
    animation.bounced = false;
    animation.elapsed = -1.0f;
}

void HallEndPerson::Update(float dt)
{
    if (inert || dances.empty())
        return;
    Render::StreamingAnimation& animation = *dances[static_cast<std::size_t>(current)].animation;
    animation.Update(dt);
    // A play ends when it stops or, for a looping declaration, when it passes its last frame.
    if (animation.playing && !animation.bounced)
        return;
    // After any other dance the guest returns to the first. After the first a random one follows,
    // possibly the first again: with three dances, 16384 gives 1.5 and so index 1.
    if (current != 0)
        current = 0;
    else
        current = static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * static_cast<float>(dances.size()));
    startCurrent();
}

void HallEndPerson::Draw()
{
    if (inert || dances.empty())
        return;
    Render::device->PushMatrix();
    // Scaling and mirroring come after the move to the guest's place, so they work around that
    // point and leave x and y alone. The dance's shift is drawn inside them: at size 0.5 and
    // mirrored, a shift of 10 to the right becomes 5 to the left.
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->ScaleUniform(size);
    if (mirror)
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
    Render::BeginAlpha(alpha);
    Dance& dance = dances[static_cast<std::size_t>(current)];
    dance.animation->position = dance.shift;
    dance.animation->Draw();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void HallEndPerson::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    TiXmlElement settings(kGuestSettings);
    settings.SetAttribute("mirror", boolToString(mirror));
    settings.SetAttribute("size", FloatToString(size));
    // All names that were read are written back, including those whose animation did not load, so
    // saving does not drop them or upset the pairing with the shifts.
    for (const std::string& animationName : animationNames) {
        TiXmlElement anim("Anim");
        anim.SetAttribute("name", animationName);
        settings.InsertEndChild(anim);
    }
    for (const IPoint& shift : shifts)
        WriteOffsetXml(settings, "AnimShift", shift);
    element->InsertEndChild(settings);
}
