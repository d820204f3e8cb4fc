#pragma once
// The base of every hidden-object scene object: a picture at a position, turned, zoomed and faded
// about its centre, optionally carried by a parent object, with its own effects, names in two
// languages (0 every language but English, 1 English) and sparkle points. Plain decorations are
// ISpyItem itself; findable objects are ISpyPurchase. The field owns the objects of a level, made
// from the level file's "picture" nodes by the scene-object factory.
//
// Points are field coordinates (the scene's origin, y up), angles degrees, alpha 0..1.
#include "Core/App/Message.h"
#include "GUI/EffectsContainer.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/Vector3.h"

#include <rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

class ISpyField;
class TiXmlElement;

namespace Render {
class Texture;
}

// The object-name language of the loaded level: 1 for English (or no language), else 0.
extern int namesLanguage;

// True when the node has a "text0" or a "text1" child (the factory's findable test).
bool hasNameText(const rapidxml::xml_node<char>* node);

class ISpyItem
{
public:
    ISpyItem(rapidxml::xml_node<char>* node, ISpyField* field);
    virtual ~ISpyItem();
    ISpyItem(const ISpyItem&) = delete;
    ISpyItem& operator=(const ISpyItem&) = delete;

    virtual void SetActive(bool on) {}
    virtual void DrawRaw();
    virtual void DrawPicture();
    virtual void DrawPictureCentered();
    virtual void Draw();
    virtual void DrawFlyingShadow() {}
    virtual void UpdateFlight(float dt) {}
    // True when the object took the click (a pickup, a coin, a clickable object).
    virtual bool OnClick(const IPoint& point) { return false; }
    virtual void OnFindMessage(const Message& message) {}
    virtual bool HitTest(const IPoint& point);
    virtual IPoint GetStartPosition() const { return startCenter; }
    virtual void Update(float dt);
    virtual void MouseMove(const IPoint& point) {}
    virtual void AcceptMessage(const Message& message);
    virtual bool IsFound() const { return false; }
    virtual void Hide() {}
    // The offset (x, y) and angle (z, degrees) this object imposes on its children.
    virtual math::Vector3 TransformChildPoint(FPoint point, bool withRotation);
    virtual IRect GetRect() const;
    virtual IPoint GetPosition() const { return position; }
    virtual IPoint GetCenter() const { return center; }
    virtual bool RunGlitter(const std::string& effectName);
    virtual void KillGlitter();
    // The editor's rotation step; the base does not turn.
    virtual float AdjustAngle(bool) { return 0.0f; }
    // False for an object that customers must never order, whatever its level node says (the
    // factory then makes it not findable).
    virtual bool CanBeOrdered() const { return true; }

    void setPosition(const IPoint& p);
    Render::Texture* getTexture() const { return texture; }
    std::vector<std::string>& getNames(int language) { return names[language == 1 ? 1 : 0]; }
    int getNameCount() const;
    // The main name of that language ("" when it has none); −1 is the current names language.
    std::string getName(int language = -1) const;
    // For an order text: a variant when there are any, else the main name.
    std::string getRandomName() const;
    void readPointsInTexture(rapidxml::xml_node<char>* node);
    std::vector<IPoint> getGlitterPoints() const;
    // The level node as the editor saves it: defaults and empty values dropped.
    TiXmlElement* getDescription();
    void storeNames();

    const std::string& getObjectId() const { return objectId; }
    const std::string& getType() const { return type; }
    const std::string& getParentId() const { return parentId; }
    const std::string& getShadeLink() const { return shadeLink; }
    const std::string& getGroupName() const { return groupName; }
    void setGroupName(const std::string& name) { groupName = name; }
    ISpyItem* getParent() const { return parent; }
    void setParent(ISpyItem* item) { parent = item; }
    float getAlpha() const { return alpha; }
    float getFade() const { return fade; }
    float getAngle() const { return angle; }
    // The swing its children follow ("CarChild" parts of a car or a pendulum).
    float getSwingAngle() const { return swingAngle; }
    float getFlightScale() const { return flightScale; }
    float getFlightTilt() const { return flightTilt; }
    const std::vector<IPoint>& getPointsInTexture() const { return pointsInTexture; }

protected:
    // An object outside any level (tests' stand-ins, subclasses that read nothing).
    ISpyItem();
    // The texture's drawn size; 0 x 0 without a texture.
    int pictureWidth() const;
    int pictureHeight() const;
    IPoint halfSize() const { return IPoint(pictureWidth() / 2, pictureHeight() / 2); }
    // Steps 2 to 4 of the drawing: position, parent transform, turn and zoom about the centre.
    // Leaves two matrices pushed.
    void pushPictureTransform();
    // "RunGlitter" with that data at a random sparkle point; false when there is none.
    bool sendGlitter(const std::string& effectName, const std::string& data);

    std::unique_ptr<TiXmlElement> description;
    std::string objectId;
    Render::Texture* texture = nullptr;
    EffectsContainer effects;
    std::vector<IPoint> pointsInTexture;
    IPoint center;
    IPoint position;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    float angle = 0.0f;
    float alpha = 1.0f;
    float fade = 1.0f;
    IPoint startCenter;
    ISpyField* field = nullptr;
    std::vector<std::string> names[2];
    std::string shadeLink;
    std::string type;
    int fading = 0;
    std::string parentId;
    ISpyItem* parent = nullptr;
    math::Vector3 parentTransform;
    bool rotateWithParent = false;
    float visibility = 1.0f;
    float swingAngle = 0.0f;
    float flightTilt = 0.0f;
    float flightScale = 0.0f;
    std::string groupName;

private:
    void readAttributes(rapidxml::xml_node<char>* attributes);
    void readNames(rapidxml::xml_node<char>* node);
};
