#pragma once
// The butler of the statistics screen, and that screen's state machine. He slides in from the
// right (36 appear frames), starts the statistics panel, reacts to its rows with his eyes, brows
// and mouth (seven face sequences over 27 face pictures), says "Wow" after a good level, and then
// idles with small random face actions, following the pointer between them. A press completes the
// panel early; the press after the panel has run lets him leave, which ends the screen.
//
// Missing pictures are logged once per loading and drawn as nothing; the timing does not depend on
// them, so a butler without pictures still starts the panel and leaves.
#include "Levels/FrameSequence.h"
#include "math/FPoint.h"
#include "math/IPoint.h"

#include <array>
#include <vector>

namespace Render {
class Texture;
}
class StatPanel;

class StatButler
{
public:
    enum State { kHidden = 0, kAppearing = 1, kPanel = 2, kLeaving = 4, kGone = 5 };
    static constexpr int kAppearFrameCount = 36;
    static constexpr int kFaceTextureCount = 27;
    static constexpr int kFaceSequenceCount = 7;
    static constexpr const char* kAppearPrefix = "StatButlerAppear";
    static constexpr const char* kFacePrefix = "StatButlerFace";

    StatButler();

    void setPanel(StatPanel* statPanel) { panel = statPanel; }
    void reset();
    void appear();
    void update(float dt);
    void draw();
    void click();
    void skip();
    void pointerMoved(const IPoint& point);
    void lookAt(const IPoint& point);

    int getState() const { return state; }
    int getStep() const { return step; }
    float getTime() const { return time; }
    int getAction() const { return action; }
    bool isBusy() const { return busy; }
    float getTilt() const { return tilt; }
    float getTiltTarget() const { return tiltTarget; }
    float getNod() const { return nod; }
    const FPoint& getLookOffset() const { return lookOffset; }
    // Face sequences 0..6 are A..G.
    const FrameSequence& faceSequence(int index) const { return faces[static_cast<std::size_t>(index)]; }
    FrameSequence& faceSequence(int index) { return faces[static_cast<std::size_t>(index)]; }

private:
    enum Face { A, B, C, D, E, F, G };
    // What the reactions read of the panel: when its rows start and whether the level went well.
    struct PanelTimes
    {
        float sell = 0.0f;
        float found = 0.0f;
        float bonus = 0.0f;
        float total = 0.0f;
        bool greatResult = false;
    };

    void loadPictures();
    void buildFaces();
    Render::Texture* facePicture(int index) const;
    Render::Texture* appearFrame(int index) const;
    FrameSequence& face(Face which) { return faces[which]; }

    float panelLength() const;
    PanelTimes panelTimes() const;
    void updateFace(float dt);
    void updateReactions();
    void updateIdle(float dt);
    void startAction();
    void rest();
    void animateAction(float dt);
    void restartBlink();

    void drawVeil() const;
    void drawAppearing() const;
    void drawSeated();
    void drawHead();

    std::vector<Render::Texture*> appearFrames;
    float appearDuration = 1.44f;
    float leaveDuration = 1.44f;
    int state = kHidden;
    int step = 2;
    float time = 0.0f;
    IPoint origin {0, 0};
    StatPanel* panel = nullptr;
    std::vector<Render::Texture*> faceTextures;
    std::array<FrameSequence, kFaceSequenceCount> faces;
    int action = -1;
    int previousAction = -1;
    float actionDelay = 0.0f;
    float actionTime = -1.0f;
    float actionSpeed = 1.0f;
    float blinkBase = 5.0f;
    float blinkTimer = 5.0f;
    float actionTimer = -1.0f;
    bool busy = false;
    float tilt = 0.0f;
    float nod = 0.0f;
    float tiltTarget = 0.0f;
    FPoint lookOffset;
};
