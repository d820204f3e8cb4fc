#include "Render/Text/TWord.h"

#include <cmath>

#include "Render/Text/Font.h"
#include "Render/Text/FontDraw.h"
#include "Render/Text/FontText.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/VertexBuffer.h"
#include "math/Vector3.h"

namespace {

// Sets the process-wide extra space width for the life of the object (words measure and build
// their glyphs with their own extra space; everything else sees 0).
class ExtraSpaceScope
{
public:
    explicit ExtraSpaceScope(int width) : previous(Render::getExtraSpaceWidth()) { Render::setExtraSpaceWidth(width); }
    ~ExtraSpaceScope() { Render::setExtraSpaceWidth(previous); }
    ExtraSpaceScope(const ExtraSpaceScope&) = delete;
    ExtraSpaceScope& operator=(const ExtraSpaceScope&) = delete;

private:
    int previous;
};

} // namespace

TWord::TWord(const std::string& text, const std::string& attributes, const TextStyle* base)
    : TElement(base ? *base : TextStyle())
    , text(Render::isDigitGroupingEnabled() ? Render::formatNumbers(text, true) : text)
    , glyphs(std::make_unique<VertexBuffer>())
{
    if (!attributes.empty())
        TextStyle::readAttributes(attributes, style);
    measure();
}

TWord::TWord(const TWord& other)
    : TElement(other.style)
    , text(other.text)
    , measured(other.measured)
    , glyphs(other.glyphs ? std::make_unique<VertexBuffer>(*other.glyphs) : std::make_unique<VertexBuffer>())
    , needsRebuild(other.needsRebuild || !other.glyphs)
    , extraSpace(other.extraSpace)
{
}

TWord& TWord::operator=(const TWord& other)
{
    if (this != &other) {
        TWord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TWord::TWord(TWord&& other) noexcept = default;
TWord& TWord::operator=(TWord&& other) noexcept = default;
TWord::~TWord() = default;

void TWord::measure()
{
    needsRebuild = true;
    if (!style.getFont()) {
        measured = IPoint(0, 0);
        return;
    }
    ExtraSpaceScope extra(extraSpace);
    const double width = std::floor(double(Render::getStringWidthForStyle(text, style)) * style.xScale);
    const double height = std::floor(double(getFontHeight()) * style.yScale + style.shift);
    measured = IPoint(Render::truncateToInt(width), Render::truncateToInt(height));
}

void TWord::setExtraSpace(int value)
{
    extraSpace = static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
    measure();
}

void TWord::ReplaceStyle(const TextStyle& from, const TextStyle& to)
{
    TElement::ReplaceStyle(from, to);
    measure();
}

void TWord::Draw(float x, float y)
{
    // Without a font that can draw (none named and no default, or an unknown name) a word draws
    // nothing, rather than in whatever font the word before it bound.
    const Render::Font* font = style.getFont();
    if (!glyphs || !font || !font->texture)
        return;
    Render::bindStyleFont(style);
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(x, y + style.shift, 0.0f));
    device.Scale(style.xScale, style.yScale, 1.0f);
    if (needsRebuild) {
        ExtraSpaceScope extra(extraSpace);
        Render::buildWordGlyphs(text, *glyphs, &style.color);
        if (glyphs->vertexCount > 0)
            glyphs->upload(-1);
    }
    // The colour stack's alpha fades the glyphs; their colour stays the style's.
    if (glyphs->vertexCount > 0)
        glyphs->drawFaded();
    device.PopMatrix();
    needsRebuild = false;
}
