#pragma once
// A cloth, curtain or ribbon (type "DeformationSetka") that ripples when the mouse sweeps across it.
// The picture is cut into a grid of quads ("WidthQuad" x "HeightQuad" pixels) hanging from its two
// top rows; every vertex below them is a small pendulum hanging from the vertex above it, pushed by
// horizontal mouse movement ("AddV"). The whole picture also swings about a pivot
// ("TranslationPointX", "TranslationPointY", else its top centre) by "FullRotateScale" of its swing.
// Rows can be held in place: "stopPoint", every row at or above "blockUpper" and at or below
// "blockLower". "showSetka" draws the vertices.
//
// The grid has 1 to 100 rows and columns (a picture smaller than one quad, or a quad size that is not
// positive, has one of each and draws as a plain picture). Its storage is fixed inside the object;
// a moving cloth is drawn as one lattice, a cloth at rest as its plain picture.
//
// Grid coordinates are picture pixels (y up, row 0 at the bottom); mouse points field coordinates.
#include "SceneObjects/ISpyPurchase.h"
#include "math/FPoint.h"
#include "math/Vector3.h"

#include <array>
#include <memory>

namespace Render {
class DistortionGrid;
}

class ISpyPurchaseSetkaWithMoving : public ISpyPurchase
{
public:
    static constexpr int kMaxQuads = 100;
    static constexpr int kSide = kMaxQuads + 1;

    // One vertex's pendulum: its angle (degrees) from hanging straight down and its velocity.
    struct Cell
    {
        float angle = 0.0f;
        float velocity = 0.0f;
    };

    ISpyPurchaseSetkaWithMoving(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyPurchaseSetkaWithMoving() override;

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override { mousePoint = p; }
    math::Vector3 TransformChildPoint(FPoint p, bool withRotation) override;

    int getRows() const { return static_cast<int>(rows); }
    int getColumns() const { return static_cast<int>(columns); }
    bool isAtRest() const { return atRest; }
    const FPoint& vertex(int row, int column) const { return vertices[index(row, column)]; }
    const Cell& cell(int row, int column) const { return cells[index(row, column)]; }
    const Cell& getSwing() const { return swing; }

    // The number of quads of a side of that length: ⌊length / quad⌋ within 1..100; 1 for a quad size
    // that is not positive.
    static int quadsAlong(float length, float quad);

private:
    static std::size_t index(int row, int column) { return static_cast<std::size_t>(row * kSide + column); }
    float pushStrength(const IPoint& m) const;
    bool mouseOnScreen(const IPoint& m) const;
    void stepCell(int row, int column, const IPoint& m, float push, float s);
    void stepSwing(const IPoint& m, float push, float s);
    void hangVertex(int row, int column);
    void drawGrid();
    void drawVertices();

    bool atRest = true;
    IPoint mousePoint {-1, -1};
    float rows = 1.0f;
    float columns = 1.0f;
    std::array<FPoint, kSide * kSide> vertices {};
    bool showSetka = false;
    IPoint previousMouse {-1, -1};
    int stopPoint = -1;
    int blockUpper = 100;
    int blockLower = -1;
    float AddV = 1.0f;
    Cell swing;
    math::Vector3 translationPoint;
    std::array<Cell, kSide * kSide> cells {};
    float pushScale = 16.0f;
    float FullRotateScale = 1.0f;
    // The lattice a moving cloth is drawn with; none when the cloth can never move.
    std::unique_ptr<Render::DistortionGrid> lattice;
};
