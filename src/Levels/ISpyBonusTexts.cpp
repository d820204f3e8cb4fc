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

std::unique_ptr<LetterText> bonusLine(const std::string& text, const IPoint& at)
{
    auto line = std::make_unique<LetterText>(text, at, IPoint(0, 0), nullptr, -0.1f, 0.6f);
    line->SetFont("BigMoney");
    return line;
}

} // namespace

ISpyBonusTexts::ISpyBonusTexts(ISpyField* owner, int x, int y, bool photo)
    : owner(owner), position(x, y), photo(photo)
{
    const int amount = photo ? kPhotoBonus : kSpeedBonus;
    texts.Add(bonusLine("+" + plainText("MoneyPrefix") + std::to_string(amount) + plainText("MoneySuffix"), IPoint(x, y)));
    auto label = bonusLine(plainText(photo ? "PhotoBonus" : "SpeedBonus"), IPoint(x, y - 25));
    label->SetAlternateStyle();
    texts.Add(std::move(label));
}

ISpyBonusTexts::~ISpyBonusTexts()
{
    texts.RemoveAll();
}
