/*
 * Reads a list of animations with their shifts and plays them in turn, moving one index around the
 * list. The constructor keeps both lists equal in length and order, and Draw relies on that when
 * it uses the one index for both. If the settings cannot be used, the animation list stays empty,
 * the reason is kept as text, and Update and Draw return at once.
 */
#include "Bonus/CreditsPerson.h"

#include <rapidxml.hpp>

#include "Core/Resources/ResourceManagerImpl.h"
#include "Estate/FlightPathSet.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"

namespace {

using PersonNode = rapidxml::xml_node<char>;

std::vector<IPoint> personShifts(const PersonNode& settings)
{
    std::vector<IPoint> shifts;
    for (const PersonNode* each = settings.first_node("AnimShift"); each; each = each->next_sibling("AnimShift"))
        shifts.emplace_back(readDecimalAttribute(*each, "x"), readDecimalAttribute(*each, "y"));
    return shifts;
}

std::vector<std::string> personAnimationNames(const PersonNode& settings)
{
    std::vector<std::string> names;
    for (const PersonNode* each = settings.first_node("Anim"); each; each = each->next_sibling("Anim"))
        names.push_back(Xml::getStringAttribute(each, "name"));
    return names;
}

} // namespace

CreditsPerson::CreditsPerson(const rapidxml::xml_node<char>& node, std::string objectName, float scale)
    : GardenStaticTexture(node, std::move(objectName)), timeScale(scale)
{
    const PersonNode* settings = node.first_node("AddParameters");
    const std::vector<std::string> names = settings ? personAnimationNames(*settings) : std::vector<std::string>();
    const std::vector<IPoint> readShifts = settings ? personShifts(*settings) : std::vector<IPoint>();
    if (names.empty()) {
        unusable = "it has no \"Anim\"";
        return;
    }
    // Must come before the loop, which reads readShifts[i] for each name. Surplus shifts are
    // ignored.
    if (readShifts.size() < names.size()) {
        unusable = "it has fewer \"AnimShift\" than \"Anim\"";
        return;
    }
    size = Xml::getFloatAttribute(settings, "size");
    mirror = Xml::getStringAttribute(settings, "mirror") == "true";
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::shared_ptr<Render::StreamingAnimation> animation =
            Core::ResourceManagerImpl::instance().getStreamingAnimation(names[i]);
        if (!animation)
            continue;   // the resource manager has said so
        // The frame is marked dirty only when the mirroring really changes.
        if (animation->mirrored != mirror) {
            animation->mirrored = mirror;
            animation->frameDirty = true;
        }
        // The two pushes belong together: if the second of three names is not found, both lists
        // hold the first and third entries, and index 1 means the third name in both.
        animations.push_back(std::move(animation));
        shifts.push_back(readShifts[i]);
    }
    if (animations.empty())
        unusable = "none of its animations is declared";
}

CreditsPerson::~CreditsPerson() = default;

void CreditsPerson::Update(float dt)
{
    if (animations.empty())
        return;
    Render::StreamingAnimation& animation = *animations[static_cast<std::size_t>(current)];
    animation.Update(timeScale * dt);
    // A loop back counts as an end too, so a looping animation also gives way. The remainder wraps
    // the index: with three animations 2 is followed by 0, and with one it stays 0.
    if (!animation.playing || animation.bounced)
        current = (current + 1) % static_cast<int>(animations.size());
}

void CreditsPerson::Draw()
{
    if (animations.empty())
        return;
    Render::StreamingAnimation& animation = *animations[static_cast<std::size_t>(current)];
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // The place is applied before the scale, so the size enlarges the drawing about that point
    // without moving the point itself.
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->ScaleUniform(size);
    animation.position = shifts[static_cast<std::size_t>(current)];
    animation.Draw();
    Render::device->PopMatrix();
}

void CreditsPerson::AcceptMessage(const Message& message)
{
    // Only the index changes; the first animation is not rewound here.
    if (message.is("ResetPerson"))
        current = 0;
}
