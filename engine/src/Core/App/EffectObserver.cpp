#include "Core/App/EffectObserver.h"

namespace Core {

EffectObserver& effectObserver = *new EffectObserver;

void EffectObserver::Update(float) {}

} // namespace Core
