// PLACEHOLDER: the shop's queries land on their own branch, which replaces this file whole.
#include "Shop/Shop.h"

Message Shop::QueryState(const Message&) { return Message(); }
