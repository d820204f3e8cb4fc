/*
 * Builds three hanging signs and the cords that tie them, turns pointer events into hover and
 * press flags, and animates and draws the result. The pointer handlers set flags and choose
 * pictures, Update turns the flags into scale and sway, and Draw reads those to place signs and
 * cords. Signs are moved by nested matrix translations while cords get the same displacement by
 * arithmetic in endDisplacement, so a change to one has to be matched in the other. Index order
 * carries meaning: 0 is the lowest sign and 2 the highest, with y growing upwards.
 */
#include "Shell/Widgets/PlayersButtons.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <cmath>

using namespace ShellWidgets;

namespace {

// Times are in the unit of dt and scales are factors of a sign's resting size. Both transitions
// run linearly, so a hovered sign reaches 1.075 after 0.1.
constexpr float kHoverTime = 0.1f;
constexpr float kHoverScale = 1.075f;
constexpr float kPressTime = 0.07f;
constexpr float kPressScale = 0.95f;
constexpr float kSettleFactor = 3.2f;
constexpr float kSettleTime = 4.0f;
constexpr float kTwoPi = 6.2831853f;
// A front cord's picture has to be taller than 16, twice this value, or the edges of its middle
// strip would meet or cross.
constexpr int kCapHeight = 8;

::Render::Texture* texture(const std::string& id) { return Core::ResourceManagerImpl::instance().getTexture(id, true); }

// Uniform over base ± variation.
float around(float base, float variation)
{
    // For base 2.0 and variation 0.5, an r of 0.25 gives 2.0 - 0.5 + 0.25 = 1.75.
    const float r = static_cast<float>(math::rand()) / 32768.0f;
    return base - variation + r * 2.0f * variation;
}

// Moves value towards target by step without passing it.
float approach(float value, float target, float step)
{
    // The clamp keeps a long frame from overshooting: 0.08 with a step of 0.05 towards 0.1 ends at
    // 0.1, so the ratios taken in updateSign stay between 0 and 1.
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

math::Vector3 at(float x, float y) { return math::Vector3(x, y, 0.0f); }

// Sign numbers index signs, attach numbers index a sign's attach array (0 and 1 are the lower
// pair, 2 and 3 the upper). The first row's 0, 2, 1, 0 thus ties Delete's upper left point to
// Rename's lower left one. The front anchor is the middle of the strip's bottom edge, while the
// back anchor is the quad's lower left corner.
struct CordLayout
{
    const char* front;
    FPoint frontAnchor;
    const char* back;
    FPoint backAnchor;
    int lowerSign, lowerAttach, upperSign, upperAttach;
};

// Lower ends follow a sign's upper attach points; upper ends the lower ones of the sign above,
// or nothing for the top sign's cords.
const CordLayout kCords[6] = {
    {"#frontLeftDeleteCord", {268, 112.5f}, "#backLeftDeleteCord", {265, 126}, 0, 2, 1, 0},
    {"#frontRightDeleteCord", {317, 112.5f}, "#backRightDeleteCord", {307, 126}, 0, 3, 1, 1},
    {"#frontLeftRenameCord", {268, 169}, "#backLeftRenameCord", {266, 182.5f}, 1, 2, 2, 0},
    {"#frontRightRenameCord", {317, 169}, "#backRightRenameCord", {307, 184}, 1, 3, 2, 1},
    {"#frontLeftNewCord", {267, 227}, "#backLeftNewCord", {264, 237}, 2, 2, -1, 0},
    {"#frontRightNewCord", {316, 227}, "#backRightNewCord", {307, 238}, 2, 3, -1, 0},
};

} // namespace

PlayersButtons::PlayersButtons(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    makeSign(Delete, "Delete", FPoint(293, 103), {FPoint(-25, -10), FPoint(24, -10), FPoint(-25, 10), FPoint(24, 10)});
    makeSign(Rename, "Rename", FPoint(293, 160), {FPoint(-26, -11), FPoint(24, -10), FPoint(-26, 9), FPoint(22, 10)});
    makeSign(New, "New", FPoint(293, 217), {FPoint(-26, -11), FPoint(24, -10), FPoint(-26, 9), FPoint(22, 10)});
    makeCords();
    // Uses the same path as the script message, so the signs already sway before a script sends
    // anything.
    AcceptMessage(Message("Rand"));
}

void PlayersButtons::makeSign(SignIndex index, const std::string& signName, const FPoint& position,
                              const std::array<FPoint, 4>& attach)
{
    PlayerSign& sign = signs[index];
    sign.name = signName;
    sign.position = position;
    sign.attach = attach;
    sign.normalTexture = texture("#" + signName + "PlayerNormal");
    sign.activeTexture = texture("#" + signName + "PlayerActive");
    sign.pressedTexture = texture("#" + signName + "PlayerPressed");
    sign.sprite = std::make_unique<GUI::SmoothTexture>(sign.normalTexture, 10.0f);
    sign.shown = sign.normalTexture;
    // Taken once from the normal picture, so hits maps the pointer the same way whichever picture
    // is showing.
    sign.halfSize = IPoint(sign.normalTexture->width / 2, sign.normalTexture->height / 2);
}

void PlayersButtons::makeCords()
{
    for (int i = 0; i < 6; ++i)
    {
        const CordLayout& layout = kCords[i];
        PlayerCord& cord = cords[i];
        cord.texture = texture(layout.front);
        const float w = static_cast<float>(cord.texture->width);
        const float h = static_cast<float>(cord.texture->height);
        const float aw = static_cast<float>(std::max(cord.texture->allocWidth, 1));
        const float ah = static_cast<float>(std::max(cord.texture->allocHeight, 1));
        const float y = layout.frontAnchor.y;
        cord.left = layout.frontAnchor.x - w / 2.0f;
        cord.right = layout.frontAnchor.x + w / 2.0f;
        // A picture 48 high anchored at y 112.5 gives edges 112.5, 120.5, 152.5 and 160.5: two
        // caps of 8 and a middle of 32.
        cord.rows = {y, y + kCapHeight, y + h - kCapHeight, y + h};
        cord.u1 = 0.05f;
        cord.u2 = (w - 0.5f) / aw;
        // Texture coordinates divide by the allocated size, which can exceed the picture's. With
        // 48 of 64 rows used they are 0, 0.125, 0.625 and 0.75, matching the four edges in rows
        // one to one.
        cord.v = {0.0f, kCapHeight / ah, (h - kCapHeight) / ah, h / ah};

        PlayerBackCord& back = backCords[i];
        back.texture = texture(layout.back);
        back.corner = layout.backAnchor;
        back.width = static_cast<float>(back.texture->width);
        back.height = static_cast<float>(back.texture->height);
        back.u2 = back.width / static_cast<float>(std::max(back.texture->allocWidth, 1));
        back.v2 = back.height / static_cast<float>(std::max(back.texture->allocHeight, 1));

        cordEnds[i] = {CordEnd {layout.lowerSign, layout.lowerAttach}, CordEnd {layout.upperSign, layout.upperAttach}};
    }
}

// --- Input ----------------------------------------------------------------------------------------

bool PlayersButtons::hits(PlayerSign& sign, const IPoint& point) const
{
    const IPoint centre(static_cast<int>(std::lround(sign.position.x)), static_cast<int>(std::lround(sign.position.y)));
    // Moves the point into the picture's own pixels, counted from its corner. With the widget at
    // 0, 0, a point on Delete's centre (293, 103) and a half size of 50, 20 becomes 50, 20. Sway,
    // scale and chain offset stay out of it, so the target area rests while the sign moves.
    const IPoint local = point - position - centre + sign.halfSize;
    return opaqueAt(sign.sprite->getTexture(), local.x, local.y);
}

void PlayersButtons::show(PlayerSign& sign, ::Render::Texture* picture)
{
    // MouseMove asks for a picture on each pointer event, so only a real change is passed on to
    // the sprite.
    if (picture == sign.shown)
        return;
    sign.shown = picture;
    sign.sprite->SetTexture(picture);
}

void PlayersButtons::MouseMove(const IPoint& point)
{
    bool taken = false;
    bool anyPressed = false;
    for (PlayerSign& sign : signs)
    {
        // Gathered before the early continue, so a press held on a later sign still counts when an
        // earlier one is under the pointer.
        anyPressed = anyPressed || sign.pressed;
        if (taken)
        {
            // The first sign hit wins, which leaves at most one sign hovered after the loop.
            sign.hovered = false;
            continue;
        }
        sign.hovered = hits(sign, point);
        show(sign, sign.hovered ? (sign.pressed ? sign.pressedTexture : sign.activeTexture) : sign.normalTexture);
        taken = sign.hovered;
    }
    if (!taken)
        return;
    if (anyPressed)
        cursorPressed();
    else
        ShellWidgets::cursorActive();
}

bool PlayersButtons::MouseDown(const IPoint& point)
{
    for (PlayerSign& sign : signs)
    {
        if (hits(sign, point))
        {
            sign.pressed = true;
            show(sign, sign.pressedTexture);
            cursorPressed();
            return true;
        }
        sign.pressed = false;
    }
    return false;
}

void PlayersButtons::MouseUp(const IPoint& point)
{
    for (PlayerSign& sign : signs)
    {
        // The hover flag is the one left by the latest MouseMove. Pressing a sign and dragging off
        // it before the release therefore posts nothing.
        if (sign.hovered && sign.pressed)
            Core::MessageManagerImpl::putMessage(Message(sign.name, "press"));
        sign.pressed = false;
        // The pressed look ends with the press.
        if (sign.shown == sign.pressedTexture)
            show(sign, sign.hovered ? sign.activeTexture : sign.normalTexture);
    }
}

void PlayersButtons::AcceptMessage(const Message& message)
{
    if (message.is("Rand"))
        for (PlayerSign& sign : signs)
            randomizeSway(sign);
}

// --- Motion ---------------------------------------------------------------------------------------

void PlayersButtons::randomizeSway(PlayerSign& sign)
{
    // Restarting the clock also restarts the settling in updateSign. Separate frequencies and
    // phases per axis and per sign keep the three from swinging in step.
    sign.swayTime = 0.0f;
    sign.swayAmplitude.x = around(0.85f, 0.1f);
    sign.swayAmplitude.y = around(0.2f, 0.05f);
    sign.swayFrequency.x = around(2.0f, 0.5f);
    sign.swayFrequency.y = around(1.2f, 0.3f);
    sign.swayPhase.x = static_cast<float>(math::rand()) / 32768.0f * kTwoPi;
    sign.swayPhase.y = static_cast<float>(math::rand()) / 32768.0f * kTwoPi;
}

void PlayersButtons::updateSign(PlayerSign& sign, float dt)
{
    sign.sprite->Update(dt);
    sign.hoverTime = approach(sign.hoverTime, sign.hovered ? kHoverTime : 0.0f, dt);
    sign.pressTime = approach(sign.pressTime, sign.pressed ? kPressTime : 0.0f, dt);
    // The two factors multiply, so a sign fully hovered and fully pressed is drawn at 1.075 ×
    // 0.95, about 1.02. Hover alone at half its time gives 1.0375.
    sign.scale = lerp(1.0f, kHoverScale, sign.hoverTime / kHoverTime) * lerp(1.0f, kPressScale, sign.pressTime / kPressTime);
    sign.swayTime += dt;
    // A new sway starts wider and settles to its own amplitude.
    FPoint amplitude = sign.swayAmplitude;
    // The factor falls linearly from 3.2 to 1, so halfway, at 2.0, an amplitude of 0.85 counts as
    // 2.1 × 0.85 = 1.785.
    if (sign.swayTime < kSettleTime)
        amplitude = math::lerp(sign.swayAmplitude * kSettleFactor, sign.swayAmplitude, sign.swayTime / kSettleTime);
    sign.sway = FPoint(std::sin(sign.swayTime * sign.swayFrequency.x + sign.swayPhase.x) * amplitude.x,
                       std::sin(sign.swayFrequency.y * sign.swayTime + sign.swayPhase.y) * amplitude.y);
}

void PlayersButtons::Update(float dt)
{
    for (PlayerSign& sign : signs)
        updateSign(sign, dt);
}

FPoint PlayersButtons::ownLift(SignIndex index) const
{
    const PlayerSign& sign = signs[index];
    // Swelling and shrinking both lift, because the absolute value is used: a scale of 1.075 adds
    // 1.875 and a scale of 0.95 adds 1.25.
    return sign.sway + FPoint(0.0f, lift * std::fabs(sign.scale - 1.0f));
}

FPoint PlayersButtons::chainOffset(SignIndex index) const
{
    FPoint offset;
    // New gets no offset, Rename gets New's lift, and Delete gets the lifts of New and Rename.
    // Draw builds the same sums with its translations.
    for (int above = New; above > index; --above)
        offset += ownLift(static_cast<SignIndex>(above));
    return offset;
}

FPoint PlayersButtons::endDisplacement(const CordEnd& end) const
{
    // The upper ends of New's cords hang from a fixed point, so they do not move.
    if (end.sign < 0)
        return FPoint();
    const PlayerSign& sign = signs[end.sign];
    // A sign scales about its centre, so an attach point moves by its own offset times the change
    // in scale: (-25, -10) at 1.075 shifts by (-1.875, -0.75). The sign's sway is added as in
    // drawSign, but its lift is not, since that acts only on the signs below.
    const FPoint own = sign.attach[end.attach] * (sign.scale - 1.0f) + sign.sway;
    return chainOffset(static_cast<SignIndex>(end.sign)) + own;
}

// --- Drawing --------------------------------------------------------------------------------------

void PlayersButtons::drawBackCord(int index)
{
    const PlayerBackCord& cord = backCords[index];
    const FPoint lower = endDisplacement(cordEnds[index].first);
    const FPoint upper = endDisplacement(cordEnds[index].second);
    const float x = cord.corner.x, y = cord.corner.y;
    cord.texture->Bind();
    ::Render::DrawQuad(at(x + lower.x, y + lower.y), at(x + cord.width + lower.x, y + lower.y),
                       at(x + upper.x, y + cord.height + upper.y), at(x + cord.width + upper.x, y + cord.height + upper.y),
                       0.0f, cord.u2, 0.0f, cord.v2);
}

void PlayersButtons::drawFrontCord(int index)
{
    const PlayerCord& cord = cords[index];
    const FPoint lower = endDisplacement(cordEnds[index].first);
    const FPoint upper = endDisplacement(cordEnds[index].second);
    cord.texture->Bind();
    // Lower cap, stretching middle, upper cap: each edge follows the end it is nearer to.
    const FPoint bottoms[3] = {lower, lower, upper};
    // Neighbouring parts use the same displacement on the edge they share, so no gap opens. If the
    // lower end rises by 2 and the upper one stays, the lower cap moves up whole and the middle
    // loses 2.
    const FPoint tops[3] = {lower, upper, upper};
    for (int part = 0; part < 3; ++part)
    {
        const FPoint& bottom = bottoms[part];
        const FPoint& top = tops[part];
        ::Render::DrawQuad(at(cord.left + bottom.x, cord.rows[part] + bottom.y),
                           at(cord.right + bottom.x, cord.rows[part] + bottom.y),
                           at(cord.left + top.x, cord.rows[part + 1] + top.y),
                           at(cord.right + top.x, cord.rows[part + 1] + top.y), cord.u1, cord.u2, cord.v[part],
                           cord.v[part + 1]);
    }
}

void PlayersButtons::drawSign(const PlayerSign& sign)
{
    ::Render::Texture* current = sign.sprite->getTexture();
    // Half of the picture now showing, not the stored halfSize, so pictures of different sizes all
    // stay centred on the sign and scale about their middle.
    const IPoint half = current ? IPoint(current->width / 2, current->height / 2) : IPoint();
    ::Render::device->PushMatrix();
    ::Render::device->Translate(at(sign.position.x + sign.sway.x, sign.position.y + sign.sway.y));
    ::Render::device->Scale(sign.scale, sign.scale, 1.0f);
    sign.sprite->Draw(-half);
    ::Render::device->PopMatrix();
}

void PlayersButtons::Draw()
{
    if (!::Render::device)
        return;
    ::Render::device->PushMatrix();
    ::Render::device->Translate(at(static_cast<float>(position.x), static_cast<float>(position.y)));
    // Back cords come before the signs and front cords after them, which makes each cord pair
    // appear to wrap around the boards.
    for (int i = 0; i < 6; ++i)
        drawBackCord(i);
    // Each sign hangs from the one above: the lifts add up down the chain.
    ::Render::device->PushMatrix();
    drawSign(signs[New]);
    const FPoint newLift = ownLift(New);
    ::Render::device->Translate(at(newLift.x, newLift.y));
    drawSign(signs[Rename]);
    const FPoint renameLift = ownLift(Rename);
    ::Render::device->Translate(at(renameLift.x, renameLift.y));
    drawSign(signs[Delete]);
    ::Render::device->PopMatrix();
    // The chain's translations have to be popped by now: endDisplacement already includes the
    // chain offset, and it would otherwise be applied twice.
    for (int i = 0; i < 6; ++i)
        drawFrontCord(i);
    ::Render::device->PopMatrix();
}
