#pragma once
// One seat of the customers' desk. Given an order, the customer slides in, waits while its three
// hearts run down against the clock, lets the player find the ordered objects by clicking them,
// receives each object when its flight ends, leaves a money pile, and frees the seat when the
// pile is collected.
//
// States: 0 arriving (timer below 0 is the arrival delay, then 0 to 1 at 2 per second), 3 waiting
// (timer counts the waiting time), 1 leaving (timer 2.5 down to 0), 2 gone (only the money is
// left), 4 free. Points are in field coordinates unless a name says otherwise.
#include "Core/App/Message.h"
#include "GUI/EffectsContainer.h"
#include "Levels/CustomerHeart.h"
#include "Levels/ISpyField.h"
#include "Render/Text/TText.h"
#include "math/IPoint.h"
#include "math/TimedSpline.h"

#include <array>
#include <string>
#include <vector>

class CustomerFace;
class ISpyField;
class ISpyItem;
class ParticleEffect;

namespace Render {
class Texture;
}

namespace rapidxml {
template <class Ch> class xml_node;
}

class ISpyCustomer
{
public:
    enum States
    {
        Arriving = 0,
        Leaving = 1,
        Gone = 2,
        Waiting = 3,
        Free = 4,
    };

    static constexpr float kEntranceSpeed = 2.0f;
    static constexpr float kLeaveTime = 2.5f;
    static constexpr float kLongWait = 50.0f;
    static constexpr float kHeartOrderScale = 1.2f;
    static constexpr int kSpeedBonus = 25;
    static constexpr int kPhotoBonus = 50;
    static constexpr float kHintDuration = 20.0f;
    static constexpr float kTermoDuration = 20.0f;

    // The desk's font of the order texts and its customer panel, shared by every customer.
    static std::string fontName;
    static Render::Texture* panelTexture;
    // The thermometer sound is due on its next end (set by the desk).
    static bool termoSoundDue;

    ISpyCustomer(rapidxml::xml_node<char>* element, ISpyField* field);
    ~ISpyCustomer();
    ISpyCustomer(const ISpyCustomer&) = delete;
    ISpyCustomer& operator=(const ISpyCustomer&) = delete;

    // Frees the seat and asks the level screen for the next order ("OnFreeCustomer").
    void reset();
    void takeOrder(CustomerFace* face, const ISpyOrder& order, int faceIndex);
    int calcPayment() const;
    // The money spot, then the find flow; true when the click was used. force finds the next
    // ordered object without a hit (and collects the money wherever the point is).
    bool onClick(const IPoint& p, bool force);
    void AcceptMessage(const Message& message);
    void Update(float dt);
    bool startHint();
    void setTermo(bool on);
    void updateTermo(const IPoint& mousePoint);
    bool runGlitter();
    void drawWantedItem();
    void Draw();

    bool isFree() const { return state == Free; }
    bool isActive() const { return state == Arriving || state == Waiting; }
    bool showsMood() const;
    void setFace(CustomerFace* newFace) { face = newFace; }

    int getState() const { return state; }
    float getTimer() const { return timer; }
    int getHearts() const { return hearts; }
    int getPrice() const { return price; }
    int getPriceVariation() const { return priceVariation; }
    int getItemCount() const { return itemCount; }
    int getFaceIndex() const { return faceIndex; }
    CustomerFace* getFace() const { return face; }
    const ISpyOrder& getOrder() const { return order; }
    ISpyItem* getDeliveredItem() const { return deliveredItem; }
    // The level editor deleted or replaced the object: the order and the delivery forget it.
    void forgetObject(const ISpyItem* item);
    const IPoint& getPosition() const { return position; }
    const IPoint& getTextOffset() const { return textOffset; }
    float getHintTimer() const { return hintTimer; }
    float getTermoTime() const { return termoTime; }
    bool isTermoOn() const { return termoOn; }
    bool isSeatedBeforeStart() const { return seatedBeforeStart; }
    float getHeartTime(int heart) const { return heart == 1 ? heartTime1 : heart == 2 ? heartTime2 : heartTime3; }
    const CustomerHeart& getHeartView(int heart) const { return heartViews[heart - 1]; }
    TText& getShownText() { return shownText; }
    // The points of the money spot and of the face, both in field coordinates.
    bool onMoneySpot(const IPoint& p) const;

private:
    void readHeartTimes(bool collectorRule);
    void setMood(const std::string& name);
    void updateArrival(float dt);
    void updateHint(float dt);
    void finishHintFlame();
    void updateTermoTime(float dt);
    void updateTermoPulse(float dt);
    void updateWaiting(float dt);
    void breakHeart(int heart);
    void saveBreakingHeart();
    void logLongWaitOnce();
    bool collectMoney();
    ISpyItem* pickOrderedItem(const IPoint& p, bool force) const;
    int unfoundCount() const;
    void findItem(ISpyItem& item);
    void giveFindBonus(ISpyItem& item);
    void onEndFlyItem(const std::string& objectId);
    void serve();
    void rescaleHeartTimes();
    // Logs the order once the customer shows it (its name and the objects that fill it).
    void logOrder() const;
    // The order text for the objects left: the numeral form for their count, or the first
    // object's group name in the second names language; "" when the order has no forms.
    std::string orderString() const;
    static TText bubbleText(const std::string& text);
    void drawTermo();
    void loadTermoTextures();
    void drawBubble();
    void drawPrice();
    // The thermometer's shown value; in the hot zone it marks the hover and starts the glow.
    float termoValue(ISpyItem& item);
    void drawHotGauge();

    bool leaveSoundPlayed = false;
    TText orderText;
    TText shownText;
    float arrivalPause = 0.0f;
    IPoint textOffset;
    ISpyOrder order;
    ISpyItem* deliveredItem = nullptr;
    float timer = 0.0f;
    bool logLongWait = false;
    float shiftX = 0.0f;
    int hearts = 3;
    int priceVariation = 0;
    float hintTimer = 0.0f;
    float termoTime = 0.0f;
    std::array<CustomerHeart, 3> heartViews{CustomerHeart(IPoint(-46, 15)), CustomerHeart(IPoint(-28, 15)),
                                            CustomerHeart(IPoint(-10, 15))};
    float heartTime1 = 40.0f;
    float heartTime2 = 30.0f;
    float heartTime3 = 20.0f;
    int itemCount = 0;
    int state = Free;
    IPoint position;
    CustomerFace* face = nullptr;
    ISpyField* field = nullptr;
    std::vector<Render::Texture*> iceTextures;
    std::vector<Render::Texture*> flameTextures;
    std::vector<Render::Texture*> glowTextures;
    bool termoOn = false;
    float termoTarget = 160.0f;
    float termoShown = 160.0f;
    bool termoEasing = false;
    std::vector<IPoint> termoPoints;
    bool termoHover = false;
    float termoPulse = 0.0f;
    EffectsContainer effects;
    ParticleEffect* hintFlame = nullptr;
    TimedSpline hintPathX;
    TimedSpline hintPathY;
    float hintFlight = 0.0f;
    bool seatedBeforeStart = false;
    int price = 0;
    int faceIndex = -1;
};
