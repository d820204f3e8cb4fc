#pragma once
// Private to the Platform layer: brings up SDL's video and event subsystems once for the whole
// process. Windows, display queries, cursors and the event pump all call it first; it is cheap after
// the first call. SDL stays up until the process ends, because a window, a GL context or a cursor may
// outlive any one caller.
namespace Platform {

// True when SDL's video is usable (logged once when it is not).
bool ensureVideo();

} // namespace Platform
