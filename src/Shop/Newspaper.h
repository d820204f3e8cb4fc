#pragma once
// The newspaper pop-up of the estate: after a delay a page flies in along designed curves of
// offset, angle and size while fading in, waits for a click, flies out along a second set of curves
// and tells the shop that the story step has ended. Pages and curves come from
// "Newspaper_Settings.xml", read again whenever a page is shown (and on P/p in developer mode).
//
// The shop owns one, updates and draws it while it is the shop's pop-up and passes it clicks and
// keys. The page reports to the shop at once ("UnFadeGarden" and "EndHistoryToQuest" on the click,
// "EndHistory" once it has flown out) and pauses the hall's characters while it is on screen.
#include <string>
#include <vector>

#include "Shop/NewspaperText.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class Message;
class ShopHall;
class TiXmlElement;
namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class Newspaper
{
public:
    enum State {
        Idle = 0,
        Waiting = 1,
        Appearing = 2,
        Shown = 3,
        Closing = 4,
    };

    // Reads the settings; nothing is shown.
    Newspaper();

    // The hall whose characters the page pauses and the shop it reports to; either may be null
    // (nothing is paused or reported).
    void Attach(ShopHall* hall, GUI::Widget* shop);

    // Reads the curves and the pages again; a missing or broken file leaves no pages.
    void LoadSettings();
    // The page of that name after delay seconds. False (logged, nothing changes) when no page has
    // that name.
    bool ShowByName(const std::string& name, float delay);
    // The page after the one shown last, the first one after the last page.
    void ShowNext(float delay);

    void Update(float dt);
    void Draw();
    // A click on the page at rest starts its flight out. Never takes the click.
    bool MouseDown(const IPoint& point);
    // P or p in developer mode reads the settings again.
    void OnKeyPress(const Message& message);

    int GetState() const { return state; }
    float GetAlpha() const { return alpha; }
    Render::Texture* GetPageTexture() const { return pageTexture; }
    Render::Texture* GetPhotoTexture() const { return photoTexture; }
    bool UsesSnapshot() const { return useSnapshot; }
    const std::vector<NewspaperText>& GetTexts() const { return texts; }
    int GetLastIndex() const { return lastIndex; }

private:
    // One flight: its speed (curve parameter per second) and its curves.
    struct Flight
    {
        float timeScale = 1.0f;
        SplinePath<float> angle;
        SplinePath<float> size;
        SplinePath<FPoint> offset;
    };
    struct PageText
    {
        std::string textId;
        IPoint position;
    };
    struct Page
    {
        std::string name;
        std::string backTexture;
        std::string photoTexture;
        IPoint photoPosition;
        std::vector<PageText> texts;
    };

    static void readFlight(const TiXmlElement* element, const char* name, Flight& flight);
    static Page readPage(const TiXmlElement* element);
    void showPage(const Page& page, float delay);
    // The pose on a flight's curves at the current timer.
    void poseOn(const Flight& flight);
    void drawPage();
    void send(const char* publisher);

    ShopHall* hall = nullptr;
    GUI::Widget* shop = nullptr;

    int state = Idle;
    float timer = 0.0f;
    Flight in;
    Flight out;
    std::vector<Page> pages;

    float angle = 0.0f;
    float size = 1.0f;
    FPoint offset;
    float alpha = 1.0f;

    // The resource manager's.
    Render::Texture* pageTexture = nullptr;
    Render::Texture* photoTexture = nullptr;
    IPoint photoPosition;
    // "TarnelFoto": the page asks for a picture of the hall, which is never drawn on the page.
    bool useSnapshot = false;
    std::vector<NewspaperText> texts;
    int lastIndex = -1;
};
