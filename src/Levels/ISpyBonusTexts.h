#pragma once
// The pop-up that rises where the player earned a bonus in the scene: "+" and the amount in the
// currency's prefix and suffix, and under it the bonus's name. The field keeps, updates and draws
// its pop-ups; a pop-up whose texts have finished is empty, and its owner decides when it goes.
#include "Shop/LetterText.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

class ISpyField;

class ISpyBonusTexts
{
public:
    static constexpr int kPhotoBonus = 50;
    static constexpr int kSpeedBonus = 25;
    static constexpr const char* kFont = "BigMoney";

    // One text of the pop-up as it was made: the amount, then the bonus's name (alternate style).
    struct Line
    {
        std::string text;
        IPoint at;
        bool alternate = false;
    };

    // At the field point (x, y); the photo bonus when photo, else the speed bonus.
    ISpyBonusTexts(ISpyField* owner, int x, int y, bool photo);
    // How far the pop-up reaches either side of its point at its largest, shadow included (the
    // shadow's shift alone without its font).
    static int halfWidth(bool photo);
    ~ISpyBonusTexts();
    ISpyBonusTexts(const ISpyBonusTexts&) = delete;
    ISpyBonusTexts& operator=(const ISpyBonusTexts&) = delete;

    void Update(float dt) { texts.Update(dt); }
    void Draw() { texts.Draw(); }
    bool isEmpty() const { return texts.size() == 0; }
    // Where it was placed (field point) and which bonus it shows.
    const IPoint& getPosition() const { return position; }
    bool isPhoto() const { return photo; }
    const std::vector<Line>& getLines() const { return lines; }

private:
    // The amount, then the bonus's name.
    static std::vector<std::string> lineTexts(bool photo);
    void addLine(const Line& line);

    [[maybe_unused]] ISpyField* owner;
    IPoint position;
    bool photo;
    LetterTextList texts;
    std::vector<Line> lines;
};
