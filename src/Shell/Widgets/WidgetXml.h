#pragma once
// Small helpers the game's widgets share for reading their layer-file elements and for the
// pointer's look.
#include <string>

class TiXmlElement;
namespace Render {
class Texture;
}

namespace ShellWidgets {

// The texture named by the attribute, or null when the attribute is absent.
::Render::Texture* textureAttribute(const TiXmlElement* element, const char* attribute);
// Numbers that become positions, sizes, times or alphas: false, logged, when one lies outside what
// a screen can use (the arithmetic behind them must not overflow). The name says where it came from.
bool coordinateInRange(const std::string& what, int value);
bool numberInRange(const std::string& what, float value, float low, float high);
// The optional attribute read into out when it is present and in range; out keeps its default otherwise.
void readCoordinate(const TiXmlElement* element, const char* name, int& out, const std::string& widget);
void readNumber(const TiXmlElement* element, const char* name, float& out, float low, float high,
                const std::string& widget);

// The content error line of a widget's layer-file element.
void contentError(const std::string& widget, const std::string& what);

// True where the texture is set and has an opaque pixel at the point (picture coordinates).
bool opaqueAt(::Render::Texture* texture, int x, int y);

// The drawn cursor's looks (nothing when the application has no cursor).
void cursorPressed();
void cursorActive();

// The game's developer switch ("DevMode"), false without a game state.
bool devMode();

} // namespace ShellWidgets
