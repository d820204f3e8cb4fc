#pragma once
// The profile screen's three commands "New", "Rename" and "Delete" as wooden signs hanging one
// below the other on cords ("PlayersButtons" in layer files). A press and a release on the same
// sign posts Message(sign name, "press"); the screen's script answers it with the profile
// operations of the game state. The signs sway, swell under the pointer and shrink while pressed;
// each sign's motion is passed down to the signs hanging below it, and the cords stretch to follow.
// "Rand" starts a new sway (3.2 times wider at first, settling within 4 s).
//
// The whole arrangement (signs, cords and the pointer test) is placed at the widget's position.
#include "GUI/Buttons/SmoothTexture.h"
#include "GUI/Widget.h"
#include "math/FPoint.h"

#include <array>
#include <memory>
#include <string>

class PlayersButtons : public GUI::Widget
{
public:
    struct PlayerSign
    {
        std::string name;
        FPoint position;                // the centre, from the widget position
        std::array<FPoint, 4> attach;   // cord ends: lower left, lower right, upper left, upper right
        ::Render::Texture* normalTexture = nullptr;
        ::Render::Texture* activeTexture = nullptr;
        ::Render::Texture* pressedTexture = nullptr;
        std::unique_ptr<GUI::SmoothTexture> sprite;
        ::Render::Texture* shown = nullptr;   // the picture last asked of the sprite
        IPoint halfSize;
        float scale = 1.0f;
        bool hovered = false;
        bool pressed = false;
        float hoverTime = 0.0f;
        float pressTime = 0.0f;
        float swayTime = 0.0f;
        FPoint swayAmplitude;
        FPoint swayFrequency;
        FPoint swayPhase;
        FPoint sway;
    };

    // A cord in front of the signs: a strip whose 8-unit caps keep their length while the middle stretches.
    struct PlayerCord
    {
        ::Render::Texture* texture = nullptr;
        float left = 0.0f, right = 0.0f;
        std::array<float, 4> rows {};    // y of the strip's four edges
        float u1 = 0.0f, u2 = 0.0f;
        std::array<float, 4> v {};
    };

    // A cord behind the signs: one quad.
    struct PlayerBackCord
    {
        ::Render::Texture* texture = nullptr;
        FPoint corner;                   // lower left
        float width = 0.0f, height = 0.0f;
        float u2 = 0.0f, v2 = 0.0f;
    };

    enum SignIndex { Delete = 0, Rename = 1, New = 2 };

    PlayersButtons(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    const PlayerSign& getSign(SignIndex index) const { return signs[index]; }
    // How far a sign lifts the signs below it: its sway plus 25 × |scale − 1| upwards.
    FPoint ownLift(SignIndex index) const;
    // Where a sign hangs from: the lifts of the signs above it.
    FPoint chainOffset(SignIndex index) const;

private:
    struct CordEnd
    {
        int sign;     // -1: fixed
        int attach;
    };

    void makeSign(SignIndex index, const std::string& signName, const FPoint& at, const std::array<FPoint, 4>& attach);
    void makeCords();
    bool hits(PlayerSign& sign, const IPoint& point) const;
    void show(PlayerSign& sign, ::Render::Texture* texture);
    void updateSign(PlayerSign& sign, float dt);
    void randomizeSway(PlayerSign& sign);
    FPoint endDisplacement(const CordEnd& end) const;
    void drawSign(const PlayerSign& sign);
    void drawBackCord(int index);
    void drawFrontCord(int index);

    std::array<PlayerSign, 3> signs;
    float lift = 25.0f;
    std::array<PlayerCord, 6> cords;
    std::array<PlayerBackCord, 6> backCords;
    // Per cord (front and back alike): the sign ends its lower and upper edges follow.
    std::array<std::pair<CordEnd, CordEnd>, 6> cordEnds {};
};
