#pragma once
// The clock of the running level, a member of the customers' desk. It counts the level's time
// against the limit of the balance values ("Level_Time_Limit"), plays "TimeIsOut" once 95 % have
// passed, sends "end level" to the level screen when the time is up, and in relax mode quietly
// pulls the time back so that it never runs out. It draws the desk clock (a face whose fill grows
// as a pie, an arrow turning once per level, a glow pulsing over the last 5 %, a flower in relax
// mode) and the chip the statistics panel flies onto its sheet.
//
// A limit of 0 or less (a level without balance values, test mode) is no clock: the time counts
// but nothing runs out, nothing warns, the remaining fraction is 1 and the drawn clock stands at 0.
#include "math/FPoint.h"
#include "math/IPoint.h"

namespace Render {
class Texture;
}

class LevelTimer
{
public:
    static constexpr float kIntroSpeed = 0.75f;      // the intro lasts 4/3 s
    static constexpr float kWarningShare = 0.95f;
    static constexpr float kRelaxPullBack = 0.75f;   // relax mode never lets the time pass this share

    // The desk's set-up: the six pictures, the positions, the arrow's pivot and the pulse rates.
    void setPictures();
    // A new level: the limit from the balance values, the intro from the start.
    void reset();
    void Update(float dt);
    // The level ended normally: the time freezes (only the first call counts).
    void stop();

    // Elapsed time, capped at the limit unless in relax mode or without a limit.
    float getTime() const;
    float getLimit() const { return limit; }
    // 1 in relax mode or without a limit, else 1 − final / limit; meaningful once stopped.
    float getRemainingFraction() const;
    bool hasLimit() const { return limit > 0.0f; }

    void Draw();
    // The statistics chip at position, scaled by size, its shadow at alpha.
    void drawChip(const IPoint& position, float size, float alpha);
    // The texture over the rectangle at position (the texture's size) as the pie sector from
    // fraction from to fraction to of a clockwise turn starting straight up.
    static void drawPie(const FPoint& position, float from, float to, Render::Texture* texture);
    // The same over a rectangle of that size at position, the texture stretched across it.
    static void drawPie(const FPoint& position, const FPoint& size, float from, float to, Render::Texture* texture);

    float getElapsed() const { return elapsed; }
    float getFinal() const { return final; }
    bool isStopped() const { return stopped; }
    bool isWarned() const { return warned; }
    bool isIntro() const { return intro; }
    float getIntroProgress() const { return introProgress; }
    bool isChipShown() const { return chipShown; }
    // The fill of the desk clock now: 1 − intro progress during the intro, else the shown time's share.
    float getDrawnFraction() const;
    // The pulse glow's alpha now.
    float getPulseAlpha() const;

private:
    void countTime(float dt);
    void checkLimit();
    void drawFace(float fraction);
    void drawArrow(const FPoint& centre, float fraction);
    FPoint faceCentre() const;
    // The bottom-left corner of the face's rectangle around the face's centre.
    FPoint faceCorner() const;

    Render::Texture* faceTexture = nullptr;
    Render::Texture* digitsTexture = nullptr;
    Render::Texture* fillTexture = nullptr;
    Render::Texture* arrowTexture = nullptr;
    Render::Texture* pulseTexture = nullptr;
    Render::Texture* relaxTexture = nullptr;
    IPoint relaxPos {15, 407};
    IPoint pos {15, 407};
    IPoint arrowPivot {0, 2};
    float limit = 0.0f;
    float elapsed = 0.0f;
    float warning = 0.0f;
    float pulseRateLow = 1.5f;
    float pulseRateHigh = 2.5f;
    float final = 0.0f;
    bool stopped = false;
    bool chipShown = false;
    bool warned = false;
    bool intro = false;
    float introProgress = 0.0f;
    float scale = 1.0f;
};
