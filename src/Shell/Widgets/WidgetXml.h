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
