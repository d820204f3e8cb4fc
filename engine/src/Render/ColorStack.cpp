#include "Render/ColorStack.h"

#include "Render/RenderDeviceInterface.h"

#include <vector>

namespace Render {

namespace {

std::vector<Color>& stack()
{
    static std::vector<Color> colours;
    return colours;
}

} // namespace

Color currentStackColor()
{
    return stack().empty() ? Color() : stack().back();
}

bool colorStackEmpty()
{
    return stack().empty();
}

std::size_t colorStackDepth()
{
    return stack().size();
}

void BeginColor(const Color& c)
{
    const Color combined = currentStackColor() * c;
    device->SetColor(combined);
    stack().push_back(combined);
}

void BeginAlpha(float a)
{
    // Clamped so that 1.2 stays opaque instead of wrapping round to a faint 51; NaN counts as 0.
    if (!(a > 0.0f))
        a = 0.0f;
    else if (a > 1.0f)
        a = 1.0f;
    const int alpha = static_cast<int>(a * 255.0f + 0.5f);   // halves away from zero
    BeginColor(Color(alpha));
}

void EndColor()
{
    if (!stack().empty())
        stack().pop_back();
    device->SetColor(currentStackColor());
}

void EndAlpha()
{
    EndColor();
}

} // namespace Render
