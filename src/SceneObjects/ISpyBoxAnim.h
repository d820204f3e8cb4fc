#pragma once
// A box the player opens with a click (type "BoxAnim"): its picture slides by the offset and fades
// out as it opens, revealing what lies behind it, and slides back as it closes, each in 1/6 s. An
// opening box tells the field "OpenBox" with its objectId (a butterfly shut in it flies off); a box
// linked to a parent box ("parentID") flips the parent the other way, so the two take turns.
// Objects mounted on the lid read the box's opening progress from TransformChildPoint.
#include "SceneObjects/ISpyItem.h"

class ISpyBoxAnim : public ISpyItem
{
public:
    enum State
    {
        Open = 0,   // open or opening
        Closed = 1, // closed or closing
    };
    static constexpr float kOpenSpeed = 6.0f;
    static constexpr float kClickPause = 0.2f;

    ISpyBoxAnim(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyBoxAnim() override;

    void Draw() override;
    bool OnClick(const IPoint& point) override;
    // "ChangeState" from a linked box: "BOX_IN" opens this one, "BOX_OUT" closes it.
    void OnFindMessage(const Message& message) override;
    bool HitTest(const IPoint& point) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& point) override;
    // (0, 0, opening progress): what lid-mounted objects read.
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;

    int getState() const { return state; }
    float getProgress() const { return progress; }
    bool isHovered() const { return hovered; }
    const std::string& getOpenSample() const { return openSample; }
    const std::string& getCloseSample() const { return closeSample; }

protected:
    // The box's own drawing: the picture slid by the progress and faded out.
    void drawBox();

    std::string openSample;
    std::string closeSample;
    bool soundEnabled = true;
    bool first = false;
    Render::Texture* aura = nullptr;
    math::Vector3 slideOffset;
    float clickTimer = -1.0f;
    int state = Closed;
    bool hovered = false;
    float progress = 0.0f;

private:
    void open();
    void close();
    void tellParent(const char* change);
};
