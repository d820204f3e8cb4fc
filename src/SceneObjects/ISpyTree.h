#pragma once
// A tree that sways (type "Tree"): its picture lies on a 2 x 5 grid whose rows follow the turn of
// its top corners about its centre, each by its row's weight (motion::treeRowWeight), the turn
// swinging slowly up to 3 degrees.
#include "Render/DistortionGrid.h"
#include "SceneObjects/ISpyPurchase.h"

class ISpyTree : public ISpyPurchase
{
public:
    static constexpr int kRows = 5;

    ISpyTree(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;

    // The turn (degrees) at time t.
    static float swayAt(float t);
    // The offset of the row's left (side 0) or right (side 1) vertex from its rest at that turn.
    FPoint rowOffset(int row, int side, float degrees) const;
    const Render::DistortionGrid& getGrid() const { return grid; }

private:
    float time = 0.0f;
    int width = 0;
    int height = 0;
    Render::DistortionGrid grid;
};
