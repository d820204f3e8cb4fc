/*
 * Simulates cloth as a grid of pendulums and draws the picture stretched over it. Update turns the
 * horizontal mouse travel since the previous update into a push, steps the rows from the top down,
 * places each free vertex from the one above it, then steps the pendulum of the whole picture. The
 * cells and vertices arrays share one index. Update also works out atRest afresh, which tells
 * DrawPicture whether the plain picture will do. TransformChildPoint reads the same vertices as
 * the last Update left them.
 */
#include "SceneObjects/ISpyPurchaseSetkaWithMoving.h"

#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/DistortionGrid.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/MathUtils.h"
#include "math/CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kClothType = "DeformationSetka";

// Friction and the spring that pulls a pendulum back to hanging straight (steps shared by every
// vertex and the whole picture).
void slowClothPendulum(ISpyPurchaseSetkaWithMoving::Cell& cell, float s)
{
    // Friction takes off 1.5 a second whatever the speed. Inside the band of 0.1 it is left out,
    // or it would throw a nearly still pendulum from side to side. With the longest step of 0.1, a
    // velocity of 0.11 becomes -0.04, which is inside the band.
    if (cell.velocity > 0.1f)
        cell.velocity -= 1.5f * s;
    else if (cell.velocity < -0.1f)
        cell.velocity += 1.5f * s;
    // The angle used here has already been advanced by the caller in the same step; that order
    // keeps the swing from growing by itself. With the callers' factor of 10 and no friction, one
    // swing lasts 2π / √(10 * 1.3), about 1.7 seconds.
    cell.velocity -= 1.3f * cell.angle * s;
}

// Both come to rest together below the threshold.
void snapClothPendulum(ISpyPurchaseSetkaWithMoving::Cell& cell, float threshold)
{
    // Both values must be small: a pendulum passing through the middle has almost no angle, and
    // one at the end of its swing almost no velocity, so either test alone would stop it in
    // mid-swing.
    if (std::fabs(cell.angle) < threshold && std::fabs(cell.velocity) < threshold)
        cell.angle = cell.velocity = 0.0f;
}

// A push of strength i to the left when the mouse went left, else to the right.
void pushClothPendulum(ISpyPurchaseSetkaWithMoving::Cell& cell, float i, const IPoint& m, const IPoint& previous)
{
    cell.velocity += (m.x < previous.x ? -i : i) / 1.2f;
}

} // namespace

int ISpyPurchaseSetkaWithMoving::quadsAlong(float length, float quad)
{
    // Written as a negation so that NaN also gives 1.
    if (!(quad > 0.0f))
        return 1;
    const double quads = std::floor(static_cast<double>(length) / static_cast<double>(quad));
    if (!(quads >= 1.0))
        return 1;
    // The limit is applied while the value is still a double, since converting one too large for
    // an int is undefined.
    return quads > kMaxQuads ? kMaxQuads : static_cast<int>(quads);
}

// The order matters: columns and rows must be settled before the vertices are laid out and the
// lattice is sized from them.
ISpyPurchaseSetkaWithMoving::ISpyPurchaseSetkaWithMoving(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    blockUpper = motion::truncated(sceneattr::number(attributes, "blockUpper", 100.0f));
    showSetka = sceneattr::flag(attributes, "showSetka");
    stopPoint = motion::truncated(sceneattr::number(attributes, "stopPoint", -1.0f));
    blockLower = motion::truncated(sceneattr::number(attributes, "blockLower", -1.0f));
    AddV = sceneattr::number(attributes, "AddV", 1.0f);
    FullRotateScale = sceneattr::number(attributes, "FullRotateScale", 1.0f);
    const float w = static_cast<float>(ISpyItem::pictureWidth());
    const float h = static_cast<float>(ISpyItem::pictureHeight());
    if (sceneattr::has(attributes, "TranslationPointX") && sceneattr::has(attributes, "TranslationPointY"))
        translationPoint = math::Vector3(sceneattr::number(attributes, "TranslationPointX"),
                                         sceneattr::number(attributes, "TranslationPointY"), 0.0f);
    else
        translationPoint = math::Vector3(w * 0.5f, h, 0.0f);

    const float widthQuad = sceneattr::number(attributes, "WidthQuad", 12.0f);
    const float heightQuad = sceneattr::number(attributes, "HeightQuad", 9.0f);
    if (!(widthQuad > 0.0f) || !(heightQuad > 0.0f))
        motion::reportStill(objectId, kClothType, "\"WidthQuad\" and \"HeightQuad\" must be above 0");
    else
    {
        columns = static_cast<float>(quadsAlong(w, widthQuad));
        rows = static_cast<float>(quadsAlong(h, heightQuad));
        // The test is against 101, not 100, because a quotient such as 100.5 is rounded down to
        // 100 anyway and loses no quad to the limit.
        if (w / widthQuad >= kMaxQuads + 1 || h / heightQuad >= kMaxQuads + 1)
            logError("Scene object", "'" + objectId + "' of type " + kClothType + ": more than " +
                                         std::to_string(kMaxQuads) + " quads a side; the grid is held at " +
                                         std::to_string(getColumns()) + " x " + std::to_string(getRows()));
    }
    // The spacing is the picture's size over the count, so it can exceed the quad size: 100 pixels
    // with quads of 12 give 8 columns, 12.5 pixels apart.
    for (int r = 0; r <= getRows(); ++r)
        for (int c = 0; c <= getColumns(); ++c)
            vertices[index(r, c)] = FPoint(w / columns * static_cast<float>(c), h / rows * static_cast<float>(r));
    // Only rows below the two top ones swing, so a grid of fewer than three rows never leaves its
    // picture.
    if (texture && getRows() >= 3)
    {
        // The lattice counts vertices, one more each way than quads.
        lattice = std::make_unique<Render::DistortionGrid>(getColumns() + 1, getRows() + 1, true);
        motion::layGridOver(*lattice, texture);
    }
}

// Defined here because the header only forward-declares DistortionGrid, and unique_ptr needs the
// complete type to delete it.
ISpyPurchaseSetkaWithMoving::~ISpyPurchaseSetkaWithMoving() = default;

// --- Motion ---------------------------------------------------------------------------------------

bool ISpyPurchaseSetkaWithMoving::mouseOnScreen(const IPoint& m) const
{
    // The edges are excluded, and so is the starting point (-1, -1).
    return m.x > 0 && m.x < 1024 && m.y > 0 && m.y < 768;
}

// Grows with the square of the step; stepCell and stepSwing take its root, so their pushes start
// out proportional to the step. With AddV 1, a step of 5 pixels gives 16 * 25 = 400. A still mouse
// gives 0, so hovering moves nothing.
float ISpyPurchaseSetkaWithMoving::pushStrength(const IPoint& m) const
{
    // Without an earlier point, the first mouse position would count as a long sweep from -1.
    if (previousMouse.x == -1)
        return 0.0f;
    const float step = static_cast<float>(m.x - previousMouse.x);
    return pushScale * AddV * step * step;
}

void ISpyPurchaseSetkaWithMoving::Update(float dt)
{
    // A long frame is cut to 0.1 seconds, which keeps the pendulum steps stable.
    const float s = std::min(dt, 0.1f);
    const IPoint m = mousePoint;
    atRest = true;
    ISpyPurchase::Update(dt);
    const float push = pushStrength(m);
    // Top down, because hangVertex needs the row above already in its new place. The two top rows
    // are left out and so carry the cloth.
    for (int d = getRows() - 2; d >= 0; --d)
        for (int c = 0; c <= getColumns(); ++c)
        {
            // Row 0 has no step of its own: its angle stays 0 and it hangs straight below row 1.
            if (d >= 1)
            {
                stepCell(d, c, m, push, s);
                Cell& lower = cells[index(d - 1, c)];
                // A little of the motion passes down with its sign reversed, so the rows ripple
                // instead of swinging as one. A lower pendulum already at speed 2 takes no more.
                if (std::fabs(lower.velocity) < 2.0f)
                    lower.velocity -= cells[index(d, c)].velocity / 500.0f;
            }
            // A held row keeps its vertex in place, but its pendulum still runs and passes motion
            // down. The defaults -1, 100 and -1 hold nothing, as d is at most 98.
            if (blockLower < d && d < blockUpper && d != stopPoint)
                hangVertex(d, c);
        }
    stepSwing(m, push, s);
    // Must come last: the steps above measure the mouse travel against the old point.
    previousMouse = m;
}

void ISpyPurchaseSetkaWithMoving::stepCell(int row, int column, const IPoint& m, float push, float s)
{
    Cell& cell = cells[index(row, column)];
    const FPoint& v = vertices[index(row, column)];
    const float w = static_cast<float>(ISpyItem::pictureWidth());
    const float h = static_cast<float>(ISpyItem::pictureHeight());
    // Only vertices less than one quad from the mouse are pushed, measured from where the last
    // update left them.
    if (mouseOnScreen(m) && std::fabs(static_cast<float>(m.x - position.x) - v.x) < w / columns &&
        std::fabs(static_cast<float>(m.y - position.y) - v.y) < h / rows && std::fabs(cell.velocity) < 2.0f)
    {
        // Stays at 8 until the mouse travels more than 64 pixels in one update.
        const float g = std::max(std::sqrt(std::fabs(static_cast<float>(m.x - previousMouse.x))), 8.0f);
        // With AddV 1, a step of 1 pixel gives about 1.02, and one of 5 pixels would give 5.12 and
        // is held at 2.
        const float i = std::min(std::sqrt(push) / 30.0f * g * 0.5f / 25.0f * pushScale * 3.0f, 2.0f);
        pushClothPendulum(cell, i, m, previousMouse);
    }
    cell.angle += 10.0f * cell.velocity * s;
    slowClothPendulum(cell, s);
    snapClothPendulum(cell, 0.008f);
}

void ISpyPurchaseSetkaWithMoving::stepSwing(const IPoint& m, float push, float s)
{
    const float w = static_cast<float>(ISpyItem::pictureWidth());
    const float h = static_cast<float>(ISpyItem::pictureHeight());
    if (mouseOnScreen(m) && std::abs(m.x - center.x) < w / 2.0f && std::abs(m.y - center.y) < h / 2.0f &&
        std::fabs(swing.velocity) < 2.0f)
    {
        const float g = std::max(std::sqrt(std::fabs(static_cast<float>(m.x - previousMouse.x)) * 0.25f), 8.0f);
        const float i = std::sqrt(push) / 30.0f * g * 0.5f / 25.0f * pushScale / 5.0f;
        // With AddV 1, a step of 29 pixels gives about 1.98 and counts, while one of 30 gives 2.05
        // and does not.
        if (i < 2.0f) // a stronger push is ignored
            pushClothPendulum(swing, i, m, previousMouse);
    }
    swing.angle += 10.0f * swing.velocity * s;
    slowClothPendulum(swing, s);
    snapClothPendulum(swing, 0.1f);
}

// Sets the vertex one row height from the one above, along its pendulum's angle, so the column
// keeps its length however it bends.
void ISpyPurchaseSetkaWithMoving::hangVertex(int row, int column)
{
    const float k = static_cast<float>(ISpyItem::pictureHeight()) / rows;
    const float theta = cells[index(row, column)].angle * math::PI / 180.0f;
    const float across = std::sin(theta) * k;
    const float down = std::cos(theta) * k;
    const FPoint& above = vertices[index(row + 1, column)];
    vertices[index(row, column)] = FPoint(above.x + across, above.y - down);
    // Shifts under a tenth of a pixel count as rest: with rows 9 pixels high, 0.6 degrees moves a
    // vertex 0.094 pixels across, 0.7 degrees 0.11.
    if (std::fabs(down - k) >= 0.1f || std::fabs(across) >= 0.1f)
        atRest = false;
}

// Returns the way from the point to the present place of the vertex whose cell holds it, or zero
// for a point off the picture.
math::Vector3 ISpyPurchaseSetkaWithMoving::TransformChildPoint(FPoint p, bool)
{
    const float w = static_cast<float>(ISpyItem::pictureWidth());
    const float h = static_cast<float>(ISpyItem::pictureHeight());
    const FPoint q(p.x - static_cast<float>(position.x), p.y - static_cast<float>(position.y));
    // The rectangle (0, 0, w, h), far edges included, holds q rounded (halves away from zero).
    if (!(w > 0.0f && h > 0.0f && q.x > -0.5f && q.y > -0.5f && q.x < w + 0.5f && q.y < h + 0.5f))
        return math::Vector3(0.0f, 0.0f, 0.0f);
    // The grid's size comes from the file: the cell index is clamped before it becomes an int.
    const int column = math::toIntInRange(std::floor(q.x / w * (columns + 1.0f)), 0, getColumns(), 0);
    // The height is split into one band per vertex row, rows + 1 in all; the far edge would give
    // one index too many and is clamped to the last.
    const int row = math::toIntInRange(std::floor(q.y / h * (rows + 1.0f)), 0, getRows(), 0);
    const FPoint& v = vertices[index(row, column)];
    return math::Vector3(v.x - q.x, v.y - q.y, 0.0f);
}

// --- Drawing --------------------------------------------------------------------------------------

void ISpyPurchaseSetkaWithMoving::DrawPicture()
{
    if (!texture)
        return;
    // Pushes the matrix that PopMatrix below takes off. The swing applies to a resting cloth and
    // to the vertex marks too.
    motion::pushTurnAbout(FPoint(translationPoint.x, translationPoint.y), swing.angle * FullRotateScale);
    if (atRest || !lattice)
        texture->DrawAtPoint(IPoint(0, 0));
    else
    {
        texture->Bind();
        drawGrid();
    }
    if (showSetka)
        drawVertices();
    Render::device->PopMatrix();
}

void ISpyPurchaseSetkaWithMoving::drawGrid()
{
    for (int r = 0; r <= getRows(); ++r)
        for (int c = 0; c <= getColumns(); ++c)
        {
            const FPoint& v = vertices[index(r, c)];
            // The lattice takes the column first, while index takes the row first. The vertices
            // hold whole positions, hence FROM_CORNER.
            lattice->setVertexOffset(c, r, v.x, v.y, Render::DistortionGrid::FROM_CORNER);
        }
    lattice->Draw();
}

void ISpyPurchaseSetkaWithMoving::drawVertices()
{
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(255, 255, 255, 255));
    for (int r = 0; r <= getRows(); ++r)
        for (int c = 0; c <= getColumns(); ++c)
        {
            const FPoint& v = vertices[index(r, c)];
            Render::DrawRectF(v.x, v.y, 1.0f, 1.0f);
        }
    Render::EndColor();
    Render::device->EnableTexturing(true);
}
