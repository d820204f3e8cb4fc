// The character as a scene object on screen: the frame of its two draw passes (alpha, place,
// effects), the body's animations chosen by name and facing, the stay pose's fade when the
// character turns, the walk animations' cross-fade round a corner, its depth in the door zone, its
// rectangle and its save. The bubble and the cloud are drawn by the operations these call.
#include "Characters/PeopleParent.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Characters/Coordinates.h"
#include "Core/Util/AssertionReport.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

namespace {

// Below full opacity the whole pass is drawn through the alpha.
class AlphaScope
{
public:
    explicit AlphaScope(float alpha) : active(alpha < 1.0f)
    {
        if (active)
            Render::BeginAlpha(alpha);
    }
    ~AlphaScope()
    {
        if (active)
            Render::EndAlpha();
    }
    AlphaScope(const AlphaScope&) = delete;
    AlphaScope& operator=(const AlphaScope&) = delete;

private:
    bool active;
};

// The body is drawn from this corner relative to the position; nothing of it at y 700 or above.
const math::Vector3 kBodyCorner(-76.0f, -55.0f, 0.0f);
constexpr float kBodyLimitY = 700.0f;

// The fades' curves, with pi as the float the characters always used.
constexpr float kPi = 3.14159f;
float easeIn(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float easeOut(float x) { return std::sin(x * kPi / 2.0f); }

// Draws what `draw` draws through the alpha.
template <class Draw>
void drawWithAlpha(float alpha, Draw draw)
{
    Render::BeginAlpha(alpha);
    draw();
    Render::EndAlpha();
}

// The walk animations cross-fade over the part of a segment covered in this time at speed 1.
constexpr float kWalkBlendSeconds = 0.055f;

// The door: while the character stands in this box its depth follows x, behind the door frame.
constexpr float kDoorLeft = 630.0f;
constexpr float kDoorRight = 707.0f;
constexpr float kDoorBottom = 285.0f;
constexpr float kDoorTop = 317.0f;
// Past this x a text the character shows is cut.
constexpr float kDoorCutX = 670.0f;

} // namespace

std::string PeopleParent::FindAnimationName(const std::string& base, int direction)
{
    const auto exists = [this, &base](int d) { return animations.count(base + std::to_string(d)) != 0; };
    if (exists(direction))
        return base + std::to_string(direction);
    for (int d = direction - 1; d >= 0; --d)
        if (exists(d))
            return base + std::to_string(d);
    for (int d = direction + 1; d <= 7; ++d)
        if (exists(d))
            return base + std::to_string(d);
    ReportAssertionFailure("Assertion failed", "No such animation us: " + base + std::to_string(direction), __FILE__,
                           __LINE__);
    // A default stay base without any animation would ask for itself for ever: the name stands,
    // and the drawing finds no animation to draw.
    if (base == defaultStayBase)
        return base + std::to_string(direction);
    return FindAnimationName(defaultStayBase, direction);
}

void PeopleParent::SetDirectionalAnimation(const std::string& base)
{
    int direction = standDirection;
    bool mirror = mirrored;
    if (!heldObject.empty() && heldObject != "Box")
        mirror = false;
    std::string found;
    if (direction > 4) {
        const std::string own = base + std::to_string(direction);
        if (animations.count(own) && !mirror) {
            found = own;
        } else if (mirror) {
            direction = 8 - direction;
        } else {
            for (int d = direction - 1; d >= 5 && found.empty(); --d)
                if (animations.count(base + std::to_string(d)))
                    found = base + std::to_string(d);
            for (int d = direction + 1; d <= 7 && found.empty(); ++d)
                if (animations.count(base + std::to_string(d)))
                    found = base + std::to_string(d);
            if (found.empty()) {
                mirror = true;
                direction = 8 - direction;
            }
        }
    }
    if (found.empty())
        found = FindAnimationName(base, direction);
    mirrored = mirror;
    currentAnimation = found;
}

bool PeopleParent::IsInvertedMirror(const std::string& animationName) const
{
    const bool inverted =
        std::find(invertedMirrorAnimations.begin(), invertedMirrorAnimations.end(), animationName) !=
        invertedMirrorAnimations.end();
    return inverted ? !mirrored : mirrored;
}

IPoint PeopleParent::PersonDrawOffset(const std::string& animationName, bool)
{
    if (personName == "Velmer")
        return IPoint(-135, -108);
    if (personName == "Dog")
        return IPoint(-32, -18);
    ReportAssertionFailure("Assertion failed", "No offset anim: " + animationName + " for person: " + personName,
                           __FILE__, __LINE__);
    return IPoint(0, 0);
}

void PeopleParent::DrawStayAnimation()
{
    const auto current = animations.find(currentAnimation);
    if (current == animations.end() || !current->second)
        return;
    const IPoint offset = PersonDrawOffset(currentAnimation, mirrored);
    current->second->SetMirrored(IsInvertedMirror(currentAnimation));
    const auto previous = previousAnimation != currentAnimation ? animations.find(previousAnimation) : animations.end();
    if (stayBlend >= 0.0f && previous != animations.end() && previous->second) {
        const float b = stayBlend;
        drawWithAlpha(1.0f - easeIn(easeIn(b)), [&] { previous->second->Draw(offset); });
        drawWithAlpha(easeOut(b), [&] { current->second->Draw(offset); });
        return;
    }
    current->second->Draw(offset);
}

void PeopleParent::DrawWalking()
{
    segmentProgress = std::clamp(segmentProgress, 0.0f, 1.0f);
    const float p = segmentProgress;
    // The part of the segment covered in the blend time: the walk animations of the two
    // directions meet at the corner as the walker's corner blend does.
    const float c = kWalkBlendSeconds * (pathPoints.empty() ? 1.0f : pathPoints.front().rate);
    int from = currentDirection;
    int to = currentDirection;
    float w = 0.0f;
    if (p < c) {
        from = previousDirection >= 0 ? previousDirection : currentDirection;
        w = p / (2.0f * c) + 0.5f;
    } else if (p >= 1.0f - c) {
        to = nextDirection >= 0 ? nextDirection : currentDirection;
        w = (p - (1.0f - c)) / (2.0f * c);
    }
    w = std::clamp(w, 0.0f, 1.0f);
    const float shown = easeOut(w);
    if (shown <= 0.0f || from == to) {
        DrawWalkAnimation(from);
        return;
    }
    drawWithAlpha(1.0f - easeIn(easeIn(w)), [&] { DrawWalkAnimation(from); });
    drawWithAlpha(shown, [&] { DrawWalkAnimation(to); });
}

void PeopleParent::UpdateDoorDepth()
{
    if (kDoorLeft < x && x < kDoorRight && kDoorBottom < y && y < kDoorTop) {
        inDoorZone = true;
        yBound = lerp(0.0f, 600.0f, (x - kDoorLeft) / (kDoorRight - kDoorLeft));
        if (x > kDoorCutX && !talkQueue.empty())
            ClearTalkAction(0.5f);
    } else if (inDoorZone) {
        inDoorZone = false;
        yBound = standYBound;
    }
}

void PeopleParent::ReadAnimationLists(const rapidxml::xml_node<char>& element)
{
    continueAnimations.clear();
    idleAnimations.clear();
    tutorialAnimations.clear();
    for (const rapidxml::xml_node<char>* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const rapidxml::xml_attribute<char>* nameAttribute = child->first_attribute("name");
        if (!nameAttribute)
            continue;
        const std::string childName(child->name(), child->name_size());
        const std::string value(nameAttribute->value(), nameAttribute->value_size());
        if (childName == "ContinueAnim")
            continueAnimations.push_back(value);
        else if (childName == "IdleAnim")
            idleAnimations.push_back(value);
        else if (childName == "TutorialAnim")
            tutorialAnimations.push_back(value);
    }
}

void PeopleParent::Draw()
{
    const AlphaScope fade(alpha);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    backEffects.Draw();
    Render::device->Translate(kBodyCorner);
    if (y < kBodyLimitY) {
        // During a walk-kind action that is not walking (yet) no body is drawn.
        if (walking)
            DrawWalking();
        else if (moveMode == 0 || moveMode == 1)
            DrawStayAnimation();
        frontEffects.Draw();
    }
    Render::device->PopMatrix();
}

void PeopleParent::DrawOverlay()
{
    const AlphaScope fade(alpha);
    overlayEffects.Draw();
    DrawBubble();
    DrawDreamCloud();
}

IRect PeopleParent::GetRect() { return IRect(truncatedCoordinate(x), truncatedCoordinate(y), 100, 100); }

bool PeopleParent::HitTest(const IPoint& pos) { return GetRect().Contains(pos); }

void PeopleParent::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "littlePeople");
}
