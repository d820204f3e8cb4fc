#include "Characters/Dog.h"

#include "Shell/ScriptInterface/Unavailable.h"

void Dog::AddRunAction(const IPoint&, int, float) { reportUnavailable("Dog::AddRunAction"); }
void Dog::RunRandomWalking(int) { reportUnavailable("Dog::RunRandomWalking"); }
void Dog::GoInKennel(float) { reportUnavailable("Dog::GoInKennel"); }
