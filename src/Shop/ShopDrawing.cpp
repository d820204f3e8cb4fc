// PLACEHOLDER: the shop's drawing lands on its own branch, which replaces this file whole.
#include "Shop/Shop.h"

void Shop::Draw() {}
bool Shop::AreDogButtonsAvailable() const { return false; }
