// PLACEHOLDER: the shop's update lands on its own branch, which replaces this file whole.
#include "Shop/Shop.h"

void Shop::Update(float) {}
void Shop::UpdateVariants(float) {}
void Shop::UpdateDesignRow(float) {}
