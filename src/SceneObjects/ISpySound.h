#pragma once
// A findable object that hums while the mouse is on its picture (type "SoundMove"): one of its
// samples ("sample0" to "sample2") swells from silence to full and fades back over 2 to 5 seconds;
// then another may start. Only an opaque pixel under the mouse starts one (the object's turn and
// zoom aside); a sample is never cut short when the mouse leaves. Without samples it stays silent.
#include "SceneObjects/ISpyPurchase.h"

#include <vector>

class ISpySound : public ISpyPurchase
{
public:
    ISpySound(rapidxml::xml_node<char>* node, ISpyField* field);

    void Update(float dt) override;
    // Only keeps the point for the next update.
    void MouseMove(const IPoint& point) override { mouse = point; }

    const std::vector<std::string>& getSamples() const { return samples; }
    int getHandle() const { return handle; }
    float getPhase() const { return phase; }
    float getFadeSpeed() const { return fadeSpeed; }

private:
    bool mouseOnPicture() const;

    IPoint mouse {-1, -1};
    float phase = 0.0f;
    float fadeSpeed = 0.0f;
    std::vector<std::string> samples;
    int handle = -1;
};
