/*
 * The default screen: its handlers have empty bodies, and the screen pointer starts at a static
 * object, so callers need no set-up first.
 */
#include "Core/ScreenImpl.h"

namespace Core {

namespace {
ScreenImpl mainScreen;
}

ScreenImpl* screen = &mainScreen;

void ScreenImpl::MouseMove(const IPoint&) {}
void ScreenImpl::MouseDown(const IPoint&) {}
void ScreenImpl::MouseUp(const IPoint&) {}
void ScreenImpl::MouseDoubleClick(const IPoint&) {}
void ScreenImpl::MouseWheel(int) {}
void ScreenImpl::KeyPress(int) {}
void ScreenImpl::Update(float) {}
void ScreenImpl::Draw() {}
void ScreenImpl::ProcessMessages() {}

} // namespace Core
