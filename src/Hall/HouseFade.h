#pragma once
// "HouseFade": the house plan that carries the player from the estate into a hidden-object room.
// The plan springs open ("Init"), the room of the level about to be played lights up and its large
// picture pops up with its name board; "ToScale" flies into the room: the plan zooms about the room
// while the room travels to the middle of the screen, the level ("ISpyField" of the layer
// "ISpyField") is drawn scaled through the room and grows to full size, and the plan, the rooms and
// the house front fade away. "UPLOADING" freezes the animation where it is. The transition
// "HouseCrossFade" sends the three messages.
//
// The settings come from "HouseFade.xml": "Options" → "attributes" ("N", "maxscale": the zoom where
// the fly-in ends) and up to 17 "room" elements (id = the level name; "attributes" with the plan
// centre "x", "y" and the pictures "resource", "fon", "fonClose"; "woods" with the board "texture"
// and its text id "nameLevel"). A missing file, a room without "attributes" (skipped) and a
// "maxscale" of 5 or less (the fades would divide by zero) are logged; without a usable file the
// plan is never drawn, so the change of screens is a plain cut.
//
// The animation lives in one process-wide state shared by every HouseFade (one is on screen at a
// time). Main thread only.
#include <string>
#include <vector>

#include "GUI/Widget.h"
#include "math/FPoint.h"
#include "math/SplinePath.h"

namespace Render {
class Texture;
}

class HouseFade : public GUI::Widget
{
public:
    explicit HouseFade(const std::string& name, const TiXmlElement* element = nullptr);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    struct Room
    {
        std::string id;
        Render::Texture* resource = nullptr;   // the resource manager's
        Render::Texture* fon = nullptr;
        Render::Texture* fonClose = nullptr;
        FPoint position;
        bool available = false;
    };
    struct Board
    {
        Render::Texture* texture = nullptr;
        std::string nameLevel;
    };

    // The process-wide animation and settings.
    struct State
    {
        int state = 1;   // 1 start (nothing drawn), 2 plan, 3 flying in, 4 frozen
        float timer = 0.0f;
        float scale = 1.0f;
        float maxScale = 8.0f;
        int n = 0;
        float roomX = 0.0f;
        float roomY = 0.0f;
        int currentRoom = 0;
        float planAlpha = 0.0f;
        float bigRoomAlpha = 255.0f;
        float smallRoomAlpha = 255.0f;
        float roomLightTimer = 0.0f;
        float popScale = 0.1f;
        float flyProgress = 0.0f;
        float flyPosition = 0.0f;
        bool flying = false;
        // False when the settings could not be used: nothing is drawn.
        bool usable = false;
        SplinePath<float> planCurve;
        SplinePath<float> popCurve;
        std::vector<Room> rooms;
        std::vector<Board> boards;
        std::string caption;
        Render::Texture* plan = nullptr;
        Render::Texture* front = nullptr;
    };
    static State& state();

    // The board's drawn width: stretched to the text's width + 40 when that is wider.
    static int BoardWidth(int textureWidth, int textWidth);
    // The room point during the fly-in: from the room's place on the plan to (480, 300).
    static FPoint RoomPoint();

    static constexpr int kMaxRooms = 17;

private:
    static void readSettings();
    static void init();
    static void toScale();
    static void updatePlan(float dt);
    static void updateFlight(float dt);
    void drawField(const FPoint& at);
    void drawPlan(const FPoint& at);
    void drawRooms(bool flying);
    void drawCaption();
    void drawCurrentRoom(const FPoint& at);
    void drawFront(const FPoint& at);
    static void drawBoard();
};
