#pragma once
// The hall's pendulum clock: its hands show the computer's local time on a dial seen at an angle
// (turned −30° about x and −50° about y), the pendulum swings 5° once a second, and the tick
// "clock" plays again whenever it has ended. Between the story histories "trigger1" and
// "trigger2" the clock stands at a quarter past twelve. While it appears, its picture fades in
// and the tick fades out.
#include "Estate/GardenStaticTexture.h"

class HallClock : public GardenStaticTexture
{
public:
    HallClock(const rapidxml::xml_node<char>& node, std::string name);
    ~HallClock() override;

    void Draw() override;
    void DrawAppearing() override;
    void Update(float dt) override;
    void WriteXml(TiXmlElement* element) override;

    // The angles the hands show at a time of day, in degrees about z (clockwise is negative).
    static float HourHandDegrees(int hours, int minutes);
    static float MinuteHandDegrees(int minutes);

    std::string texTopID, texTickerID, texArrowID;
    Render::Texture* texTop = nullptr;      // the resource manager's
    Render::Texture* texTicker = nullptr;   // the resource manager's
    Render::Texture* texArrow = nullptr;    // the resource manager's
    IPoint posTop;
    IPoint posTicker;
    IPoint centerTicker;
    IPoint posArrow;
    IPoint centerArrow;
    std::string trigger1;
    std::string trigger2;
    int tickSound = -1;

private:
    bool standsStill() const;
    void drawFace();
};
