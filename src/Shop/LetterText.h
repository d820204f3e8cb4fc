#pragma once
// A short text that plays an animation of its own (pop, stretch, tilt, slide, fade) about a screen
// point, drawn over a soft dark shadow: the shop's spent money, the levels' bonus and money texts
// and each letter of the level-complete title. Not a widget: its owner updates and draws it.
//
// Time runs from the (negative) start time: the wait passes in plain seconds, then the animation
// takes 1 / speed seconds over the time 0 to 1; a text is drawn only while its time is in 0..1.
// Kinds 1 to 14 are built in; kind 15 reads "LevelComplete.xml". A kind outside 1..15 leaves the
// tracks empty and the text is never drawn.
#include "math/IPoint.h"
#include "math/SplinePath.h"

#include <memory>
#include <string>
#include <vector>

namespace Render {
class Texture;
}

class LetterText
{
public:
    static constexpr const char* kLevelCompleteFile = "LevelComplete.xml";

    LetterText(const std::string& text, const IPoint& position, const IPoint& printPoint, float startTime,
               float speed);
    // The same with a picture drawn under the text, centred on the print point (none: null).
    LetterText(const std::string& text, const IPoint& position, const IPoint& printPoint, Render::Texture* background,
               float startTime, float speed);
    LetterText(const LetterText&) = default;
    LetterText& operator=(const LetterText&) = default;
    virtual ~LetterText() = default;

    void SetAnimation(int kind);
    void SetFont(const std::string& name) { font = name; }
    void SetAlternateStyle() { noShadow = true; }

    virtual bool IsFinished() const { return time >= 1.0f; }
    virtual void Update(float dt);
    virtual void Draw();

    std::string GetName() const { return id; }
    int getKind() const { return kind; }
    float getTime() const { return time; }
    const std::string& getFont() const { return font; }

    // What Draw would use at the current time: the opacity 0..255, the scale and the stretch X.
    struct Frame
    {
        int alpha = 0;
        float size = 0.0f;
        float stretch = 1.0f;
        float angle = 0.0f;
        float dx = 0.0f;
        float dy = 0.0f;
    };
    // False when the text is not drawn now (time outside 0..1, or no animation).
    bool getFrame(Frame& frame) const;

    // Kind 15 reads its file once and keeps what it read (each letter still draws its own random
    // values in the file's order); forgetting makes the next text read it again.
    static void ForgetLevelComplete();
    static void SetLevelCompleteCache(bool on);

    // 0 left, 1 right, 2 centred (the default): the main print's horizontal alignment.
    int alignment = 2;
    // A label the owner sets to find the text again in its list (LetterTextList::IsAbsent).
    std::string id;

private:
    struct Tracks
    {
        SplinePath<float> angle, sizeX, alpha, kx, dx, dy;
    };

    void setBuiltInKind(int builtIn);
    bool setLevelCompleteKind();
    bool hasAnimation() const;

    IPoint position;
    std::string text;
    Tracks tracks;
    IPoint printPoint;
    Render::Texture* background = nullptr;
    int kind = 1;
    std::string font = "TextInPanel17";
    bool noShadow = false;
    float time;
    float speed;
};

// The texts a window keeps: each is updated and drawn in order, and a finished one leaves the list
// at the next update.
class LetterTextList
{
public:
    void Add(const LetterText& text) { texts.push_back(std::make_unique<LetterText>(text)); }
    void Add(std::unique_ptr<LetterText> text) { texts.push_back(std::move(text)); }
    void Update(float dt);
    void Draw();
    bool IsAbsent(const std::string& name) const;
    void RemoveAll() { texts.clear(); }
    void Clear() { texts.clear(); }
    std::size_t size() const { return texts.size(); }
    const LetterText& at(std::size_t index) const { return *texts[index]; }

private:
    std::vector<std::unique_ptr<LetterText>> texts;
};
