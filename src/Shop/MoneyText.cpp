/*
 * Joins prefix, number and suffix without adding spaces, so a negative amount has its minus sign
 * after the prefix.
 */
#include "Shop/MoneyText.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Text/TText.h"

namespace {

std::string moneyAffix(const std::string& id)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // Asked first, so that getText is not called for an id without a text.
    if (!resources.hasText(id))
        return "";
    TText* text = resources.getText(id);
    return text ? text->getSource() : "";
}

} // namespace

std::string formatMoney(int amount)
{
    return moneyAffix("MoneyPrefix") + std::to_string(amount) + moneyAffix("MoneySuffix");
}
