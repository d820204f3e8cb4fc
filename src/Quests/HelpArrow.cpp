/*
 * Reads an arrow from XML, fetches its four pictures and draws them through matrix transforms. The
 * attributes present choose the kind, and the kind chooses the drawing routine. Each routine lays
 * its pieces out in one basic orientation and gets the other directions by turning or mirroring
 * the frame first, so a change to the basic layout shows in all of them. Draw saves and restores
 * the matrix around this, which lets the routines change it freely.
 */
#include "Quests/HelpArrow.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/HelpXml.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/IRect.h"

namespace {

void arrowMove(float x, float y)
{
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

void arrowRotate(float degrees)
{
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), degrees);
}

// Turns by the angle about (p, q).
void arrowTurnAbout(float degrees, float p, float q)
{
    // The transforms reach a drawn point last to first: the pivot goes to the origin, the turn
    // happens, and the pivot goes back.
    arrowMove(p, q);
    arrowRotate(degrees);
    arrowMove(-p, -q);
}

void arrowStretched(Render::Texture* piece, float x, float y, float w, float h)
{
    piece->DrawSized(IPoint(static_cast<int>(x), static_cast<int>(y)),
                     IRect(0, 0, static_cast<int>(w), static_cast<int>(h)));
}

} // namespace

HelpArrow::HelpArrow(const rapidxml::xml_node<char>* element)
    : direction(HelpXml::text(element, "direction")),
      length1(HelpXml::number(element, "lenght1", 0.0f)),
      length2(HelpXml::number(element, "lenght2", 0.0f)),
      xOffset(HelpXml::number(element, "xOffset", 0.0f)),
      yOffset(HelpXml::number(element, "yOffset", 0.0f))
{
    // The attribute's presence counts, not its value, so a length of 0 still sets a kind. The
    // elbow test must come second to win when both are given.
    if (element && element->first_attribute("lenght1"))
        kind = Straight;
    if (element && element->first_attribute("lenght2"))
        kind = Elbow;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        // The picture numbers follow the order of the Piece enum, so reordering the enum would
        // swap the pictures.
        pieces[index] = resources.getTexture("#HelpArrow" + std::to_string(index + 1), true);
        if (pieces[index])
            pieces[index]->setAddressMode(1); // clamped: stretched pieces must not wrap at their ends
    }
}

void HelpArrow::Draw(int width, int height) const
{
    // One missing picture drops the whole arrow; this also covers a default-made arrow, whose
    // pieces are all null.
    if (!Render::device || !pieces[Shaft] || !pieces[Bend] || !pieces[Head] || !pieces[Tail])
        return;
    Render::device->PushMatrix();
    if (kind == Straight)
        drawStraight(width, height);
    else if (kind == Elbow)
        drawElbow(width, height);
    Render::device->PopMatrix();
}

void HelpArrow::drawStraight(int width, int height) const
{
    const IRect shaft = pieces[Shaft]->getTextureRect();
    const float s = static_cast<float>(shaft.width);
    const float t = static_cast<float>(shaft.height);
    // Halves of the window truncated, as the layout's.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float halfW = static_cast<float>(width / 2);
    const float halfH = static_cast<float>(height / 2);
    // Each branch puts the frame at the middle of one window side, set up as if for an arrow that
    // points up after the shared turn below.
    if (direction == "up") {
        arrowMove(xOffset + halfW - s / 2, yOffset + h);
    } else if (direction == "down") {
        arrowMove(xOffset + halfW - s / 2, yOffset);
        // Down is the upward arrow mirrored, so it runs away from the lower side.
        Render::device->Scale(1.0f, -1.0f, 1.0f);
    } else if (direction == "left") {
        arrowMove(xOffset, yOffset + halfH - s / 2);
        arrowRotate(90.0f);
    } else if (direction == "right") {
        arrowMove(xOffset + w, yOffset + halfH + t / 2);
        arrowRotate(-90.0f);
    } else {
        return;
    }
    // The shaft is laid along x, and this quarter turn stands it up. The "left" branch has already
    // turned 90, which makes 180 in total; the -90 of "right" cancels it.
    arrowTurnAbout(90.0f, s / 2, t / 2);
    arrowStretched(pieces[Shaft], 0.0f, 0.0f, length1, t);
    pieces[Tail]->DrawAtPoint(IPoint(-pieces[Tail]->getTextureRect().width, 0));
    arrowTurnAbout(180.0f, s / 2, t / 2);
    // After the half turn x counts backwards, which centres the head on the shaft's end. With a 32
    // by 32 shaft picture and length 100, it is placed at -84 and covers 84 to 116 along the
    // arrow.
    arrowStretched(pieces[Head], t / 2 - length1, 0.0f, s, t);
}

// Lays out the "right-down" form; the others come from mirroring it.
void HelpArrow::drawElbow(int width, int height) const
{
    const bool right = direction == "right-down" || direction == "right-up";
    const bool left = direction == "left-down" || direction == "left-up";
    if (!right && !left)
        return;
    const float w = static_cast<float>(width);
    const float halfH = static_cast<float>(height / 2);
    const float shaftHeight = static_cast<float>(pieces[Shaft]->height);
    const float e = static_cast<float>(pieces[Bend]->getTextureRect().height);
    const float w2 = static_cast<float>(pieces[Bend]->width);
    const float h2 = static_cast<float>(pieces[Bend]->height);
    // The upward forms are the downward ones mirrored about the window's middle line.
    if (direction == "right-up" || direction == "left-up") {
        const float x = right ? w : 0.0f;
        // Moving to the middle line, flipping and moving back keeps that line in place: with halfH
        // 50, a point at y 30 lands at 70.
        arrowMove(x, halfH);
        Render::device->Scale(1.0f, -1.0f, 1.0f);
        arrowMove(-x, -halfH);
    }
    arrowMove(right ? w : 0.0f, halfH - shaftHeight / 2);
    // Flipping x after the move to the window's left edge makes the same layout run outwards to
    // the left.
    if (left)
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
    arrowStretched(pieces[Shaft], 0.0f, 0.0f, length1, e);
    pieces[Tail]->DrawAtPoint(IPoint(-pieces[Tail]->getTextureRect().width, 0));
    // Saved so that the half turn of the bend does not carry over to the second leg.
    Render::device->PushMatrix();
    arrowMove(w2 / 2 + length1, h2 / 2);
    arrowRotate(180.0f);
    arrowMove(-w2 / 2, -h2 / 2);
    // The half turn reverses this shift, so the bend ends up 3 pixels back over the end of the
    // first leg.
    pieces[Bend]->DrawAtPoint(IPoint(3, 0));
    Render::device->PopMatrix();
    arrowMove(length1, -h2);
    arrowTurnAbout(90.0f, w2 / 2, h2 / 2);
    // With a 32 by 32 bend and length2 100, the leg starts at -68 and, once turned, runs from the
    // bend's lower edge 100 down. The 3 keeps it in line with the shifted bend.
    arrowStretched(pieces[Shaft], h2 - length2, 3.0f, length2, h2);
    // Starts half a piece before the leg does, so the head is centred on the leg's far end.
    arrowStretched(pieces[Head], h2 / 2 - length2, 3.0f, w2, h2);
}
