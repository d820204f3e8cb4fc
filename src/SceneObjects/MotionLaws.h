#pragma once
// The motion laws of the swinging, turning and mechanical scene objects, apart from their pictures
// so that each can be stepped and checked on its own. Angles are degrees, time seconds, points
// field coordinates (y up). Several laws are tied to frames rather than seconds (a decay per
// frame, a spin per frame): the main loop's frame limiter keeps their speed.
#include "math/IPoint.h"

namespace motion {

// sign() of the laws: −1, 0 or 1, and 0 for exactly 0.
float signOf(float value);

// The push-and-spring law of a hanging sign: horizontal mouse steps inside the push area push it,
// friction and a spring bring it back, and a nearly still sign comes to rest at exactly 0.
struct PushSpring
{
    float angle = 0.0f;
    float velocity = 0.0f;
    IPoint previous {0, 0};

    // pushable: the current point lies on the screen and inside the push area.
    void step(const IPoint& current, bool pushable, float addV, float dt);
    bool isSwinging() const { return velocity != 0.0f; }
};

// The pendulum law of a hanging object: its displacement d (−1..1) times angle_max is the angle.
struct Pendulum
{
    struct Settings
    {
        float addV = 1.0f;
        float ves = 1.0f;      // stiffness
        float trenie = 1.0f;   // friction
        float reaction = 1.0f; // how strongly the velocity moves the displacement
        float angleMax = 0.0f;
        bool damped = true;    // the velocity also loses 0.3 % a frame
    };

    float d = 0.0f;
    float velocity = 0.0f;
    float angle = 0.0f;

    // over: the mouse is on the object; mouseStep: current.x − previous.x. Returns the step used
    // (at most 0.01 s).
    float step(bool over, int mouseStep, const Settings& settings, float dt);
};

// The trembling of a hovered car or phone: the amplitude grows by 10 a second up to ampMax while
// hovered and loses 2 % a frame otherwise.
struct Tremble
{
    float time = 0.0f;
    float amplitude = 0.0f;
    float angle = 0.0f;

    void step(bool over, float ampMax, float freq, float dt);
};

// The washing machine's start, run and stop cycle.
struct WashCycle
{
    enum State
    {
        Still = 0,
        Starting = 1,
        Running = 2,
        Stopping = 3,
    };
    struct Settings
    {
        float ampMax = 1.0f;
        float freqMax = 1.0f;
        float timeBegin = 1.0f;
        float timeEnd = 1.0f;
        bool clock = false; // a started start-up always completes
    };

    int state = Still;
    float phase = 0.0f;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float startCountdown = 0.0f;
    float stopCountdown = 0.0f;
    float angle = 0.0f;

    // The state changes the mouse causes (before the findable object's update).
    void react(bool over, const Settings& settings);
    // The rest of the update: amplitude and frequency of the state, then the shake.
    void advance(const Settings& settings, float dt);
};

// The pump's piston: lifted by upward mouse steps, pulled down by gravity, kept within 0.1 and
// maxHeight − 0.1.
struct PumpLift
{
    float h = 0.0f;
    float v = 0.0f;

    // dy: current.y − previous.y of the mouse.
    void step(bool over, int dy, float addV, float maxHeight, float dt);
};

// The squash of a soft object: vertical mouse steps change its scale, a spring and friction bring
// it back to 1, and the limits hold it within minScale and maxScale.
struct Squash
{
    struct Settings
    {
        float addV = 1.0f;
        float trenie = 0.05f;
        float minScale = 0.0f;
        float maxScale = 0.0f;
    };

    float s = 1.0f;
    float v = 0.0f;

    void step(bool over, int dy, const Settings& settings, float dt);
};

// The glow of a lamp: "onClick" flips it (0.5 s up, 1 s down); "onMove" aims it at the mouse's
// nearness (0.5 a second either way).
struct LampGlow
{
    bool lit = false;
    float brightness = 0.0f;
    float target = 0.0f;

    void flip() { lit = !lit; }
    // The mouse at the squared distance d2 from the lamp's parent ("onMove").
    void aimAt(float d2);
    void stepOnClick(float dt);
    void stepOnMove(float dt);
};

// The globe's spin: horizontal strokes over it spin it (at most +1 degree a frame to the right),
// friction slows it.
struct GlobeSpin
{
    float velocity = 0.0f;
    float angle = 0.0f;
    IPoint previous {0, 0};

    void step(const IPoint& current, bool over, float dt);
};

// The compass needle: it turns at 360 degrees a second towards the mouse (v from the needle's
// centre), wobbling more the farther the mouse is.
struct CompassNeedle
{
    float needle = 0.0f;
    float target = 0.0f;
    float localTime = 0.0f;

    // The unwobbled target for the mouse at v from the needle's centre.
    static float aim(float vx, float vy);
    void step(float vx, float vy, float locTimeScale, float dt);
};

// The propeller: idle speed at level 0, full speed at level 1 (1 s of hovering to reach it, 4 s
// to fall back). Speeds in degrees a second.
struct PropellerSpin
{
    float level = 0.0f;
    float angle = 0.0f;

    float speed(float speed0, float speed1) const;
    void step(bool over, float speed0, float speed1, float dt);
};

// The cloud's orbit: it drifts from angleBegin to angleEnd and starts again a little before
// angleBegin.
struct CloudOrbit
{
    struct Settings
    {
        float angleBegin = 0.0f;
        float angleEnd = 0.0f;
        float heightBegin = 0.0f;
        float heightEnd = 0.0f;
        float heightDown = 450.0f;
        float scale = 1.0f;
    };

    float angle = 0.0f;
    float height = 0.0f;
    float speed = 0.0f;

    // The first pass, from three random numbers in [0, 1).
    void start(const Settings& settings, float r1, float r2, float r3);
    // True when the cloud started again; the random numbers are drawn only then.
    bool step(const Settings& settings, float dt);
};

// The weight of the tree's row r (0..4, bottom to top): how much of the top corners' turn it
// follows.
float treeRowWeight(int row);

} // namespace motion
