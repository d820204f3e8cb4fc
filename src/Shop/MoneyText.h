#pragma once
// Every amount shown to the player: the text "MoneyPrefix", the decimal amount and the text
// "MoneySuffix", both looked up at each use (a missing one reads empty).
#include <string>

std::string formatMoney(int amount);
