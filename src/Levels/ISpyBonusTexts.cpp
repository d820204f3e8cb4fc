#include "Levels/ISpyBonusTexts.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Text/TText.h"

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

ISpyBonusTexts::ISpyBonusTexts(ISpyField* owner, int x, int y, bool photo)
    : owner(owner), position(x, y), photo(photo)
{
    const int amount = photo ? kPhotoBonus : kSpeedBonus;
    addLine({"+" + plainText("MoneyPrefix") + std::to_string(amount) + plainText("MoneySuffix"), IPoint(x, y), false});
    addLine({plainText(photo ? "PhotoBonus" : "SpeedBonus"), IPoint(x, y - 25), true});
}

ISpyBonusTexts::~ISpyBonusTexts()
{
    texts.RemoveAll();
}
