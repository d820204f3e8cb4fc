/*
 * Shows a plan of the house between levels: it pops open with the current room lit, then flies
 * into that room until the level's own field fills the view. The constructor reads rooms, boards
 * and curves from "HouseFade.xml" into one state shared by all widgets of this type. Messages
 * choose the phase: "Init" opens the plan (state 2), "ToScale" starts the flight (state 3) and
 * "UPLOADING" freezes it (state 4). Update turns time into scales and alphas, and Draw just reads
 * them. Without usable settings nothing is drawn.
 */
#include "Hall/HouseFade.h"

#include <algorithm>
#include <cmath>

#include "Auvo/Manager.h"
#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"

namespace {

// Where the room ends up during the fly-in, and the plan's pivot while it opens.
constexpr float kFlyTargetX = 480.0f;
constexpr float kFlyTargetY = 300.0f;
constexpr float kPlanPivotX = 400.0f;
constexpr float kPlanPivotY = 300.0f;
// Below this the fades of the fly-in would divide by zero or run backwards.
constexpr float kSmallestMaxScale = 5.0f;
constexpr float kHouseFadePi = 3.1415927f;
constexpr const char* kCaptionFont = "HousePlanPlayerName";
constexpr const char* kBoardFont = "HousePlanDoskaSmall";

Render::Texture* houseTexture(const std::string& id)
{
    // An empty id gives null, which the drawing code takes as a picture to skip.
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, true);
}

std::string plainText(const std::string& id)
{
    return Core::ResourceManagerImpl::instance().getText(id)->getText();
}

void pushWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
}

void popWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}

void translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

IRect sizeOf(Render::Texture* texture) { return texture ? texture->getBitmapRect() : IRect(); }

// The texture centred on the current origin.
void drawCentred(Render::Texture* texture)
{
    if (!texture)
        return;
    const IRect size = sizeOf(texture);
    texture->DrawAtF(FPoint(-static_cast<float>(size.width) / 2.0f, -static_cast<float>(size.height) / 2.0f));
}

// The transform of the plan: about the room point during the fly-in, else about the screen's middle.
void planTransform(const HouseFade::State& s, const FPoint& at)
{
    // The last translate acts first on a point, so in flight the room lands on `at` whatever the
    // scale. With the room at (100, 100), `at` at (480, 300) and scale 2, the plan point (110,
    // 100) is drawn at (500, 300).
    if (s.state == 3) {
        translate(at.x, at.y);
        Render::device->ScaleUniform(s.scale);
        translate(-s.roomX, -s.roomY);
    } else {
        translate(kPlanPivotX, kPlanPivotY);
        Render::device->ScaleUniform(s.scale);
        translate(-kPlanPivotX, -kPlanPivotY);
    }
}

} // namespace

HouseFade::State& HouseFade::state()
{
    // One state for every HouseFade, so constructing another widget reads the settings again and
    // replaces the rooms of all.
    static State shared;
    return shared;
}

HouseFade::HouseFade(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    readSettings();
}

// --- Settings ---------------------------------------------------------------------------------------

void HouseFade::readSettings()
{
    State& s = state();
    s.rooms.clear();
    s.boards.clear();
    // Stays false until at least one room has been read, so each early return below leaves Draw
    // with nothing to do.
    s.usable = false;
    s.planCurve.Clear();
    // The scale starts at a tenth, runs slightly past full size and settles at 1; popCurve does
    // the same with a larger overshoot for the current room.
    for (float key : {0.1f, 1.005f, 1.0f})
        s.planCurve.addKey(key);
    s.planCurve.CalculateGradient(false);
    s.popCurve.Clear();
    for (float key : {0.1f, 1.15f, 1.0f})
        s.popCurve.addKey(key);
    s.popCurve.CalculateGradient(false);

    Xml::TiXmlDocument document;
    if (!document.LoadFile("HouseFade.xml") || !document.RootElement()) {
        logError("HouseFade: \"HouseFade.xml\" could not be read; levels start without the house plan");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* options = root->FirstChildElement("Options");
    const TiXmlElement* optionValues = options ? options->FirstChildElement("attributes") : nullptr;
    double maxScale = 0.0;
    if (!optionValues || optionValues->QueryDoubleAttribute("maxscale", &maxScale) != TIXML_SUCCESS ||
        !(maxScale > kSmallestMaxScale)) {
        logError("HouseFade: \"HouseFade.xml\" needs a \"maxscale\" above 5; levels start without the house plan");
        return;
    }
    s.maxScale = static_cast<float>(maxScale);
    // A missing "N" leaves the value already there.
    optionValues->QueryIntAttribute("N", &s.n);
    s.caption = plainText("HouseTextPlayerName");
    s.plan = houseTexture("#housePlan");
    s.front = houseTexture("#housePlanFront");
    for (const TiXmlElement* room = root->FirstChildElement("room");
         room && static_cast<int>(s.rooms.size()) < kMaxRooms; room = room->NextSiblingElement("room")) {
        const TiXmlElement* values = room->FirstChildElement("attributes");
        const char* id = room->Attribute("id");
        // A skipped room adds neither a room nor a board, so the two lists keep matching indices.
        if (!values) {
            logError(std::string("HouseFade: the room \"") + (id ? id : "") + "\" has no \"attributes\"; it is left out");
            continue;
        }
        Room made;
        made.id = id ? id : "";
        double x = 0.0;
        double y = 0.0;
        values->QueryDoubleAttribute("x", &x);
        values->QueryDoubleAttribute("y", &y);
        made.position = FPoint(static_cast<float>(x), static_cast<float>(y));
        const auto picture = [values](const char* name) {
            const char* textureId = values->Attribute(name);
            return houseTexture(textureId ? textureId : "");
        };
        made.resource = picture("resource");
        made.fon = picture("fon");
        made.fonClose = picture("fonClose");
        // A room without "woods" still gets a board, with no texture and an empty name, because
        // drawBoard looks it up by the room's index.
        Board board;
        if (const TiXmlElement* woods = room->FirstChildElement("woods")) {
            const char* texture = woods->Attribute("texture");
            const char* nameLevel = woods->Attribute("nameLevel");
            board.texture = houseTexture(texture ? texture : "");
            board.nameLevel = nameLevel ? plainText(nameLevel) : std::string();
        }
        s.roomX = made.position.x;
        s.roomY = made.position.y;
        s.rooms.push_back(made);
        s.boards.push_back(board);
    }
    // A shorter list pulls the index back to its last room. With no rooms it becomes -1, which the
    // drawing code takes as no current room.
    s.currentRoom = std::min<int>(s.currentRoom, static_cast<int>(s.rooms.size()) - 1);
    s.usable = !s.rooms.empty();
    if (!s.usable)
        logError("HouseFade: \"HouseFade.xml\" has no room; levels start without the house plan");
}

// --- Messages ---------------------------------------------------------------------------------------

void HouseFade::AcceptMessage(const Message& message)
{
    if (message.is("ToScale"))
        toScale();
    if (message.is("UPLOADING"))
        state().state = 4;
    if (message.is("Init"))
        init();
}

void HouseFade::init()
{
    State& s = state();
    Auvo::Manager::Instance().PlaySample("AppearHouse", false);
    s.state = 2;
    s.planAlpha = 0.0f;
    s.timer = 0.0f;
    // A tiny step works out alpha and scales for the start of the opening, so the first frame does
    // not show values left from the last flight. It also moves roomLightTimer, which is therefore
    // reset after it.
    updatePlan(0.0001f);
    s.roomLightTimer = 0.0f;
    s.flying = false;
    // "CollectorLevel" goes before "LevelName", which is used just when the first is empty.
    std::string level = gameInfo.getLocalString("CollectorLevel", "");
    if (level.empty())
        level = gameInfo.getLocalString("LevelName", "");
    // A level without a room keeps the room shown before.
    for (std::size_t i = 0; i < s.rooms.size(); ++i) {
        Room& room = s.rooms[i];
        // A room counts as played when its level has a cost above 0; the current room is made
        // available below even without one.
        room.available = gameInfo.GetCostLevel(room.id) > 0;
        if (room.id != level)
            continue;
        s.roomX = room.position.x;
        s.roomY = room.position.y;
        s.currentRoom = static_cast<int>(i);
        room.available = true;
    }
}

void HouseFade::toScale()
{
    State& s = state();
    Auvo::Manager::Instance().PlaySample("FlyInHouse", false);
    s.timer = 0.0f;
    // Position and progress restart together with the timer, since updateFlight adds to them frame
    // by frame. Both flying and state 3 are needed for it to run.
    s.flyPosition = 0.0f;
    s.flyProgress = 0.0f;
    s.flying = true;
    s.state = 3;
    s.smallRoomAlpha = 255.0f;
    s.bigRoomAlpha = 255.0f;
}

// --- Update -----------------------------------------------------------------------------------------

void HouseFade::Update(float dt) { updatePlan(dt); }

void HouseFade::updatePlan(float dt)
{
    State& s = state();
    // Time stands still in state 4, while Draw goes on showing the last picture.
    if (s.state == 4)
        return;
    s.timer += dt;
    if (s.state == 3 && s.flying) {
        updateFlight(dt);
        return;
    }
    // Any other state is a lead-in of half a second: the plan's alpha is 127.5 after 0.25 seconds,
    // and then state 2 begins with a fresh timer.
    if (s.state != 2) {
        if (s.timer >= 0.5f) {
            s.state = 2;
            s.timer = 0.0f;
        } else {
            s.planAlpha = lerp(0.0f, 255.0f, 2.0f * s.timer);
        }
        return;
    }
    // The plan is opaque after 0.3 seconds, well before its scale settles.
    s.planAlpha = s.timer <= 0.3f ? lerp(0.0f, 255.0f, s.timer / 0.3f) : 255.0f;
    s.scale = s.planCurve.getGlobalFrame(s.timer);
    // After the first second the room's pop and its light keep their last values; the plan's scale
    // is still read from its curve above.
    if (s.timer >= 1.0f)
        return;
    s.popScale = s.popCurve.getGlobalFrame(s.timer);
    s.roomLightTimer = std::min(1.0f, s.roomLightTimer + dt);
}

void HouseFade::updateFlight(float dt)
{
    State& s = state();
    // The timer runs at twice the frame time here: e is the time since "ToScale".
    s.timer += dt;
    const float e = s.timer * 0.5f;
    // The speed eases from 0 to 2 over the first second and then holds. At 2, flyProgress grows by
    // 2 * 2 * 0.5 = 2 a second.
    const float speed = e <= 1.0f ? lerp(0.0f, 2.0f, ease(e, 1.0f, 0.0f)) : 2.0f;
    s.flyProgress += speed * speed * dt * 0.5f;
    // The sine makes the room hang back before it moves: progress 0.1 gives about -0.01, a slight
    // step away from the target, 0.5 gives 0.15, and 1 arrives at 1.
    s.flyPosition = s.flyProgress - 0.35f * std::sin(s.flyProgress * kHouseFadePi);
    s.scale = s.flyProgress <= 1.0f ? lerp(1.0f, s.maxScale, ease(s.flyProgress, 1.0f, 0.0f)) : s.maxScale;
    s.scale = std::min(s.scale, s.maxScale);
    // At 1000 a second the small picture is gone in about a quarter of a second once the scale
    // passes 2.
    if (s.scale > 2.0f)
        s.smallRoomAlpha = std::max(0.0f, s.smallRoomAlpha - 1000.0f * dt);
    // With a maxScale of 10 the large picture is at 127.5 at scale 7.5 and gone at 10. The divisor
    // is why maxScale has to be above 5.
    if (s.scale >= 5.0f)
        s.bigRoomAlpha = std::max(0.0f, lerp(255.0f, 0.0f, (s.scale - 5.0f) / (s.maxScale - 5.0f)));
    if (s.scale >= 6.0f)
        s.planAlpha = std::max(0.0f, lerp(255.0f, 0.0f, (s.scale - 4.0f) / (s.maxScale - 4.0f)));
}

FPoint HouseFade::RoomPoint()
{
    const State& s = state();
    // flyPosition goes on growing past 1, so the point is held at the target here instead of
    // flying beyond it.
    if (s.flyPosition > 1.0f)
        return FPoint(kFlyTargetX, kFlyTargetY);
    return FPoint(lerp(s.roomX, kFlyTargetX, s.flyPosition), lerp(s.roomY, kFlyTargetY, s.flyPosition));
}

// The text gets 40 units of room in all: a 120 wide texture with a text of 100 makes a board 140
// wide.
int HouseFade::BoardWidth(int textureWidth, int textWidth) { return std::max(textureWidth, textWidth + 40); }

// --- Drawing ----------------------------------------------------------------------------------------

void HouseFade::Draw()
{
    const State& s = state();
    if (!s.usable || s.state == 1 || !Render::device)
        return;
    // One point is worked out per frame and handed to each layer, so field, plan, room and front
    // stay aligned. They are drawn from back to front.
    const FPoint at = RoomPoint();
    if (s.state == 3)
        drawField(at);
    Render::BeginAlpha(s.planAlpha / 255.0f);
    drawPlan(at);
    Render::EndAlpha();
    drawCurrentRoom(at);
    drawFront(at);
}

// The level underneath, growing from a seventh to full size about the room point, and the room's
// small picture fading over it.
void HouseFade::drawField(const FPoint& at)
{
    const State& s = state();
    DrawWideScreenBarsISpy();
    // The layer is asked for before it is fetched; without it or its widget the flight simply
    // shows no level underneath.
    Layer* layer = Core::GUIManager::hasLayer("ISpyField") ? Core::GUIManager::getLayer("ISpyField") : nullptr;
    if (GUI::Widget* field = layer ? layer->getWidget("ISpyField") : nullptr) {
        pushWorld();
        translate(at.x, at.y);
        // With a maxScale of 10 the field is drawn at about 0.23 at scale 1 and at full size at
        // scale 10.
        Render::device->ScaleUniform(lerp(1.0f / 7.0f, 1.0f, s.scale / s.maxScale));
        // The pivot is the flight's target, so when `at` has arrived there and the scale is 1 the
        // field sits exactly in its normal place.
        translate(-kFlyTargetX, -kFlyTargetY);
        field->Render();
        popWorld();
    }
    // Drawn a second time so that the bars lie over the field as well.
    DrawWideScreenBarsISpy();
    if (s.currentRoom < 0 || s.currentRoom >= static_cast<int>(s.rooms.size()))
        return;
    Render::BeginAlpha(s.smallRoomAlpha / 255.0f);
    pushWorld();
    translate(at.x, at.y);
    // The same third as in drawRooms, times the plan's scale, so this picture fills the place of
    // the current room that drawRooms leaves out in flight.
    Render::device->ScaleUniform(s.scale / 3.0f);
    drawCentred(s.rooms[static_cast<std::size_t>(s.currentRoom)].fon);
    popWorld();
    Render::EndAlpha();
}

void HouseFade::drawPlan(const FPoint& at)
{
    const State& s = state();
    pushWorld();
    planTransform(s, at);
    // The rooms go first, so the plan's picture lies over them.
    drawRooms(s.state == 3);
    // In flight the plan fades over the last unit of scale: with a maxScale of 10 the factor is
    // 0.3 at scale 9.7 and 0 at 10.
    Render::BeginAlpha(s.state == 3 ? std::min(1.0f, s.maxScale - s.scale) : 1.0f);
    if (s.plan)
        s.plan->Draw(0, 0);
    Render::EndAlpha();
    drawCaption();
    popWorld();
}

// Rooms not played yet show their closed picture; played ones their small picture in grey, the
// current one brightening at the end of the opening. In the fly-in the current room is left out.
void HouseFade::drawRooms(bool flying)
{
    const State& s = state();
    for (std::size_t i = 0; i < s.rooms.size(); ++i) {
        const Room& room = s.rooms[i];
        const bool current = static_cast<int>(i) == s.currentRoom;
        if (flying && current)
            continue;
        pushWorld();
        translate(room.position.x, room.position.y);
        if (!room.available) {
            drawCentred(room.fonClose);
        } else {
            int grey = 90;
            // The last fifth of the light timer takes the grey from 90 to 255; at 0.9 it is about
            // 172.
            if (current && s.roomLightTimer > 0.8f)
                grey = std::min(255, static_cast<int>(std::lround(lerp(90.0f, 255.0f, (s.roomLightTimer - 0.8f) * 5.0f))));
            const auto level = static_cast<unsigned char>(grey);
            Render::BeginColor(Color(level, level, level, 255));
            Render::device->ScaleUniform(1.0f / 3.0f);
            drawCentred(room.fon);
            Render::EndColor();
        }
        popWorld();
    }
}

void HouseFade::drawCaption()
{
    const State& s = state();
    pushWorld();
    translate(220.0f, 570.0f);
    const int width = Render::getStringWidthInFont(s.caption, kCaptionFont);
    const int height = Render::getFontHeight(kCaptionFont);
    // A name wider than 300 is shrunk to fit: 600 wide is drawn at half size. The offsets below
    // use the unscaled width because they are scaled along with the text, which keeps it centred.
    if (width > 300)
        Render::device->ScaleUniform(300.0f / static_cast<float>(width));
    Render::BindFont(kCaptionFont);
    Render::PrintStringXY(-width / 2, -height / 2, s.caption, 1.0f);
    popWorld();
}

// The current room's large picture with its board below its middle.
void HouseFade::drawCurrentRoom(const FPoint& at)
{
    const State& s = state();
    // This check also protects drawBoard, which uses the index without testing it.
    if (s.currentRoom < 0 || s.currentRoom >= static_cast<int>(s.rooms.size()))
        return;
    const Room& room = s.rooms[static_cast<std::size_t>(s.currentRoom)];
    const float boardOffset = static_cast<float>(sizeOf(room.resource).height) / 2.0f;
    const bool flying = s.state == 3;
    // In flight `at` and the scale already place the room on the screen, so the plan's transform
    // is left out. The alpha or matrix opened here is closed by the matching branch at the end;
    // the two must stay in step.
    if (flying) {
        Render::BeginAlpha(s.bigRoomAlpha / 255.0f);
    } else {
        pushWorld();
        planTransform(s, at);
    }
    const FPoint centre = flying ? at : FPoint(s.roomX, s.roomY);
    const float scale = flying ? s.scale : s.popScale;
    pushWorld();
    translate(centre.x, centre.y);
    Render::device->ScaleUniform(scale);
    drawCentred(room.resource);
    popWorld();
    pushWorld();
    translate(centre.x, centre.y);
    Render::device->ScaleUniform(scale);
    // The offset is applied inside the scaling, so the board keeps to the picture's lower edge at
    // any size.
    translate(0.0f, boardOffset);
    drawBoard();
    popWorld();
    if (flying)
        Render::EndAlpha();
    else
        popWorld();
}

void HouseFade::drawBoard()
{
    const State& s = state();
    const Board& board = s.boards[static_cast<std::size_t>(s.currentRoom)];
    if (board.texture) {
        const IRect size = sizeOf(board.texture);
        const int width = BoardWidth(size.width, Render::getStringWidthInFont(board.nameLevel, kBoardFont));
        // A longer name stretches the texture to the wider board; otherwise it is drawn at its own
        // size.
        if (width > size.width)
            board.texture->DrawRectF(-static_cast<float>(width) / 2.0f, -static_cast<float>(size.height) / 2.0f,
                                     static_cast<float>(width), static_cast<float>(size.height), FRect(0.0f, 1.0f, 0.0f, 1.0f));
        else
            board.texture->DrawAtF(FPoint(-static_cast<float>(size.width) / 2.0f, -static_cast<float>(size.height) / 2.0f));
    }
    // The name is printed even when the board has no texture.
    Render::BindFont(kBoardFont);
    Render::PrintStringXY(0, 0, board.nameLevel, 1.0f, 2, true);
}

void HouseFade::drawFront(const FPoint& at)
{
    const State& s = state();
    if (!s.front)
        return;
    Render::BeginAlpha(s.planAlpha / 255.0f);
    pushWorld();
    // The same transform and fades as the plan, so the front stays in register with it while lying
    // over the current room.
    planTransform(s, at);
    Render::BeginAlpha(s.state == 3 ? std::min(1.0f, s.maxScale - s.scale) : 1.0f);
    s.front->Draw(0, 0);
    Render::EndAlpha();
    popWorld();
    Render::EndAlpha();
}
