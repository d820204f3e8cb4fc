#pragma once
// One "Statistics" row of "Statistics.xml": a heading shown letter by letter, the letters made
// middle-out so that a word opens from its centre.
#include "Levels/StatAttributes.h"
#include "Levels/StatLetter.h"

#include <list>
#include <string>
#include <vector>

class TextEffects;

class StatTextGroup
{
public:
    enum State
    {
        Running = 0,
        ShownAtOnce = 2,
        Hidden = 4,
    };

    // Fills the group from its element; the text comes from the text resource "name" (none: no
    // letters).
    void read(const std::string& key, StatAttributes::Node* element, StatAttributes& attributes,
              const TextEffects& effects);
    // The UTF-8 letters of the text.
    static std::vector<std::string> splitLetters(const std::string& text);

    void update(float dt);
    void draw();
    float modePause(bool relax) const { return relax ? pauseRelax : pause; }

    int state = Running;
    std::string text;
    int startShift = 0;
    std::string nameEffect;
    IPoint pos;
    float pause = 0.0f;
    float pauseRelax = 0.0f;
    float time = 0.0f;
    float timeScale = 1.0f;
    float pauseLetter = 0.0f;
    float pauseEffect = -1.0f;
    int method = 1;
    bool centerHeight = false;
    std::string font;
    std::list<StatLetter> letters;

private:
    void makeLetter(int index, const std::vector<std::string>& parts, const std::string& key,
                    const TextEffects& effects);
};
