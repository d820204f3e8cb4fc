#pragma once
// What the three hint pickups (thermometer, photo, show) share. A click lifts the pickup with the
// findable object's bounce, then it flies along its own path to its own corner of the screen with
// a trail; on arrival it switches its hint on through a message queued for the layer "ISpyField"
// (which passes the layer's script before it reaches the level screen). No customer is paid for a
// pickup: it never reports "OnEndFlyItem".
#include "SceneObjects/ScenePickup.h"

#include <vector>

class HintPickup : public ScenePickup
{
public:
    // The pickup's kind: its trail, the sound and field effect of the click, and its flight speed
    // (progress per second: reach ÷ path length, at most cap).
    struct Kind
    {
        const char* trailEffect;
        const char* hitSound;
        const char* findEffect;
        float reach;
        float cap;
    };

    HintPickup(rapidxml::xml_node<char>* node, ISpyField* field, const Kind& kind);

    bool OnClick(const IPoint& point) override;
    void UpdateFlight(float dt) override;
    // The picture, then the overlay ("textureShade"), which fades out during the flight.
    void DrawPicture() override;

    bool hasShadeTexture() const { return shadeTexture != nullptr; }

protected:
    // The tutorial's part of the click, before the pickup lifts.
    virtual void tellTutorial() = 0;
    // The flight's keys after the start point p0 (field coordinates, z −200); the last is the end.
    virtual std::vector<math::Vector3> flightKeys(const math::Vector3& p0) = 0;
    virtual float flightAngle() const { return turnInFlight(); }
    // Whether the trail goes out over the last 15 % of the flight.
    virtual bool switchesTrailOff() const { return true; }
    // False while the pickup is held in the air.
    virtual bool advances() const { return true; }
    virtual void beforeArrival() {}
    // The state work at progress 1.
    virtual void arrive() = 0;
    // State 3 (the show pickup's fade in place).
    virtual void updateFading(float dt) {}

    // "textureShade" of the "attributes", when present and not empty.
    void readShadeTexture(rapidxml::xml_node<char>* node);
    // The end of the path reached: turned back, gone.
    void landAtEnd();
    // The message queued for the layer "ISpyField".
    static void queueForLayer(const char* publisher);
    IPoint pictureHalf() const { return IPoint(pictureWidth / 2, pictureHeight / 2); }

    Render::Texture* shadeTexture = nullptr;

private:
    Kind kind;
};
