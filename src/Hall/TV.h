#pragma once
// The hall's television: a click switches it on at a random channel (or off), and it goes on by
// itself from film to film: "Movie\tv" + channel + ".ogg" plays through a video stream decoded on
// the main thread; channels 1 to 3 play their film twice, the others once, channel 5 for ever,
// and then a new channel is drawn (1 to 4; with the global "tvReklama" also 9 to 11). The next
// film is opened while the last frame still shows and takes over at its first picture, so the cut
// has no gap. Channels 7 and 8, and a channel whose film is missing, show the blue screen
// "#TV_blue". The picture fades in and out over half a second; the first two films of a switch-on
// sound at the player's sound volume, the later ones are silent.
//
// "TVOn" (integer parameter: the channel; data "lock_click" keeps clicks out until "TVOff" or a
// reset) and "TVOff" come from the scripts.
#include <memory>
#include <set>

#include "Estate/GardenStaticTexture.h"

namespace Auvo {
class VideoStream;
}

class TV : public GardenStaticTexture
{
public:
    TV(const rapidxml::xml_node<char>& node, std::string name);
    ~TV() override;

    void Draw() override;
    void DrawAppearing() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& pos) override;
    void AcceptMessage(const Message& message) override;
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // The film of a channel: "Movie\tv" + channel + ".ogg".
    static std::string ChannelFile(int channel);

    float localTimeScale = 1.0f;
    std::string texTopID;
    Render::Texture* texTop = nullptr;   // the resource manager's
    IPoint posTop;
    IPoint posTV;
    IPoint sizeTV;
    float shift = 0.0f;
    Render::Texture* blueScreen = nullptr;   // the resource manager's
    int channel = 0;
    int playsLeft = 0;
    std::unique_ptr<Auvo::VideoStream> stream;
    std::unique_ptr<Auvo::VideoStream> nextStream;
    Render::Texture* staticScreen = nullptr;   // null or the blue screen
    bool switchRequested = false;
    float screenFade = 0.0f;
    int soundStage = 0;
    bool clickLocked = false;
    // Channels whose film could not be opened: each is reported once and shows the blue screen.
    std::set<int> missingChannels;

private:
    bool isOn() const { return stream || staticScreen; }
    bool tvReklama() const;
    // A film of the channel, resumed; null (the blue screen to show) when the film is missing.
    std::unique_ptr<Auvo::VideoStream> openChannel(int number);
    void switchOn();
    void chooseNextFilm();
    void updateFade(float dt, bool pictureShown);
    void switchOff();
    void drawScreen();
};
