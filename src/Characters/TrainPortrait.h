#pragma once
// The animated head-and-shoulders picture of a story character beside a dialogue or tutorial text,
// assembled from one entry of "TrainPeople.xml": a body, a head that sways, eyes that wander or follow
// the mouse, eyelids, two brow animations, a talking mouth, a smile, an optional overlay and an
// optional phone at the ear. A plain object owned by its window; main thread only.
//
// Modes: Waiting (after construction and every Restart; no mouth), Talking (after the delay, only when
// asked to talk; the mouth moves for the talk time), Idle (smile, head sway, the eyes follow LookAt,
// the brow reacts to clicks). Missing data never stops the game: an unknown entry is reported and
// gives an empty portrait, a missing action is one without frames (always resting, never drawn) and
// a portrait without mouths draws no mouth.
#include "math/IPoint.h"
#include "math/Vector3.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GUI {
class SmoothTexture;
}
namespace Render {
class Texture;
}
namespace rapidxml {
template <class Ch> class xml_node;
}

class TrainPortrait
{
public:
    static constexpr const char* kFileName = "TrainPeople.xml";

    enum Mode { Waiting = 0, Talking = 1, Idle = 2 };

    // A looping part animation (eyelids, brows, smile): rests, rises through its frames, holds,
    // falls back, rests again for a random time.
    struct Action
    {
        enum State { Pause = 0, Rising = 1, Holding = 2, Falling = 3 };

        Action() = default;
        explicit Action(const rapidxml::xml_node<char>& element);
        Action(Action&&) noexcept;
        Action& operator=(Action&&) noexcept;
        ~Action();

        void Update(float dt);
        void Draw();
        // Rest for a random time on the first frame.
        void Reset();
        // Show this frame (a cross-fade).
        void Show(int index);
        bool hasFrames() const { return !frames.empty(); }

        State state = Pause;
        std::vector<Render::Texture*> frames;
        std::unique_ptr<GUI::SmoothTexture> holder; // null without frames
        float timer = 0.0f;
        float timeScale = 0.0f;
        float minPause = 0.0f;
        float maxPause = 0.0f;
        float upPause = 0.0f;
        int frame = 0;
        bool isAnim = false;
        std::string name;
    };

    // The eyes: whites and two pupils moved by a look vector of length 2.
    struct Eyes
    {
        void Update(float dt);
        void Draw();
        void LookAt(float x, float y);

        IPoint posLeft;
        IPoint posRight;
        Render::Texture* whites = nullptr;
        Render::Texture* left = nullptr;
        Render::Texture* right = nullptr;
        math::Vector3 look{0.0f, 0.0f, 500.0f};
        math::Vector3 from{0.0f, 0.0f, 500.0f};
        math::Vector3 to{0.0f, 0.0f, 500.0f};
        float duration = 2.0f;
        float time = 0.0f;
    };

    // An empty portrait until Load.
    TrainPortrait();
    TrainPortrait(const std::string& name, bool mirrored, bool phone);
    ~TrainPortrait();
    TrainPortrait(const TrainPortrait&) = delete;
    TrainPortrait& operator=(const TrainPortrait&) = delete;

    // Builds the portrait anew from its entry (the shop's and tutorial's form: facing right is
    // mirrored). False, leaving an empty portrait, when the file or the entry cannot be read.
    bool Load(const std::string& name, bool mirrored, bool phone);

    void Restart(bool talk, float delay, float duration);
    // Ends the mouth movement; the mode clock runs on.
    void StopTalking();
    void Update(float dt);
    // In the caller's current transform and colour.
    void Draw();
    // Idle only: the eyes turn toward the point (caller's coordinates).
    void LookAt(const IPoint& point);
    // Idle only: a click on the brows starts the "Brow" animation again.
    void OnClick(const IPoint& point);
    // True when the point (caller's coordinates) lies on the head picture as Draw places it.
    bool HitTest(const IPoint& point) const;

    bool isEmpty() const { return body == nullptr && head == nullptr; }
    Mode getMode() const { return mode; }
    bool isTalkOn() const { return talk; }
    float getHeadAngle() const { return headAngle; }
    float getPhoneAngle() const { return phoneAngle; }
    bool hasPhone() const { return phone != nullptr; }
    // The body picture's image size (the dialogue window reads the width).
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const IPoint& getPos() const { return pos; }
    const IPoint& getPosEye() const { return posEye; }
    // The picture the mouth shows or fades to; null without mouths.
    Render::Texture* getMouthTexture() const;
    const std::vector<Render::Texture*>& getMouths() const { return mouths; }
    // The action of that name; one without frames when the entry lacks it.
    Action& action(const std::string& actionName);
    Eyes& getEyes() { return eyes; }

private:
    void clear();
    void read(const rapidxml::xml_node<char>& entry, bool mirrored, bool withPhone);
    void updateBrows(float dt);
    void updateHeadSway(float dt);
    void updatePhoneSway(float dt);
    void updateTalkingMouth();
    void updateModeClock(float dt);
    void showMouth(Render::Texture* texture);
    void drawHead();

    Render::Texture* body = nullptr;
    Render::Texture* head = nullptr;
    Render::Texture* overlay = nullptr;
    Render::Texture* phone = nullptr;
    std::vector<Render::Texture*> mouths;
    std::unique_ptr<GUI::SmoothTexture> mouth;
    std::map<std::string, Action> actions;
    IPoint pos;
    IPoint posEye;
    math::Vector3 posHead;
    math::Vector3 posPhone;
    int width = 0;
    int height = 0;
    bool notMirrored = true;

    Mode mode = Waiting;
    bool talk = false;
    float modeTimer = 0.0f;
    float talkDuration = 0.0f;
    float mouthTick = 0.0f;
    float headAngle = 0.0f;
    float headTimer = 0.0f;
    float headSway = 0.0f;
    float phoneAngle = 0.0f;
    float phoneTimer = -2.0f;
    float phoneSway = 2.0f;
    Eyes eyes;
};
