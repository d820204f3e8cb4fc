#include "Levels/ISpyBonusTexts.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"

#include <algorithm>
#include <cmath>

#include <memory>

namespace {

std::string plainText(const std::string& id)
{
    TText* text = Core::ResourceManagerImpl::instance().getText(id);
    return text ? text->getText() : std::string();
}

} // namespace

void ISpyBonusTexts::addLine(const Line& line)
{
    auto text = std::make_unique<LetterText>(line.text, line.at, IPoint(0, 0), nullptr, -0.1f, 0.6f);
    text->SetFont(kFont);
    if (line.alternate)
        text->SetAlternateStyle();
    texts.Add(std::move(text));
    lines.push_back(line);
}

std::vector<std::string> ISpyBonusTexts::lineTexts(bool photo)
{
    const int amount = photo ? kPhotoBonus : kSpeedBonus;
    return {"+" + plainText("MoneyPrefix") + std::to_string(amount) + plainText("MoneySuffix"),
            plainText(photo ? "PhotoBonus" : "SpeedBonus")};
}

int ISpyBonusTexts::halfWidth(bool photo)
{
    // The shadow is drawn 1.2 times larger and shifted right by (size + 3) * 1.5 at the text's full
    // size 1: it reaches furthest right.
    // Measured by the font's widths alone: the texts are placed before they are first drawn.
    float widest = 0.0f;
    if (const Render::Font* font = Render::findFont(kFont))
        for (const std::string& text : lineTexts(photo))
            widest = std::max(widest, Render::measureString(text, font));
    return static_cast<int>(std::ceil(0.6f * widest)) + 6;
}

ISpyBonusTexts::ISpyBonusTexts(ISpyField* owner, int x, int y, bool photo)
    : owner(owner), position(x, y), photo(photo)
{
    const std::vector<std::string> texts = lineTexts(photo);
    addLine({texts[0], IPoint(x, y), false});
    addLine({texts[1], IPoint(x, y - 25), true});
}

ISpyBonusTexts::~ISpyBonusTexts()
{
    texts.RemoveAll();
}
