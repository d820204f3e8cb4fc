#pragma once
// Text whose letters animate in. Until the shop's letter texts arrive this is a stand-in: the
// whole text fades in over its appearing time, stays for its showing time and is finished.
#include "math/IPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace Render {
class Texture;
}

class LetterText
{
public:
    // appear and show: seconds of the fade-in and of the time shown afterwards.
    LetterText(const std::string& text, const IPoint& position, const IPoint& offset, Render::Texture* background,
               float appear, float show);

    void SetFont(const std::string& name) { font = name; }
    void SetAnimation(int kind) {}
    void SetAlternateStyle() {}
    void Update(float dt) { time += dt; }
    bool IsFinished() const { return time >= appear + show; }
    void Draw();

    std::string id;

private:
    std::string text;
    IPoint position;
    IPoint offset;
    Render::Texture* background;
    float appear;
    float show;
    float time = 0.0f;
    std::string font = "TextInPanel17";
};

class LetterTextList
{
public:
    void Add(std::unique_ptr<LetterText> text) { texts.push_back(std::move(text)); }
    // Updates every text and removes the finished ones.
    void Update(float dt);
    void Draw();
    bool IsAbsent(const std::string& id) const;
    void RemoveAll() { texts.clear(); }
    void Clear() { texts.clear(); }
    std::size_t size() const { return texts.size(); }

private:
    std::vector<std::unique_ptr<LetterText>> texts;
};
