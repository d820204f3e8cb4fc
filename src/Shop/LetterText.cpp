#include "Shop/LetterText.h"

#include "Render/ColorStack.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"

#include <algorithm>

LetterText::LetterText(const std::string& text, const IPoint& position, const IPoint& offset,
                       Render::Texture* background, float appear, float show)
    : text(text), position(position), offset(offset), background(background), appear(appear), show(show)
{
}

void LetterText::Draw()
{
    const float alpha = appear > 0.0f ? std::clamp(time / appear, 0.0f, 1.0f) : 1.0f;
    Render::BeginAlpha(alpha);
    const IPoint at(position.x + offset.x, position.y + offset.y);
    if (background)
    {
        const IRect size = background->getBitmapRect();
        background->DrawAtPoint(IPoint(at.x - size.width / 2, at.y - size.height / 2));
    }
    Render::BindFont(font);
    Render::PrintStringXY(at.x, at.y, text);
    Render::EndAlpha();
}

void LetterTextList::Update(float dt)
{
    for (auto& text : texts)
        text->Update(dt);
    std::erase_if(texts, [](const std::unique_ptr<LetterText>& text) { return text->IsFinished(); });
}

void LetterTextList::Draw()
{
    for (auto& text : texts)
        text->Draw();
}

bool LetterTextList::IsAbsent(const std::string& id) const
{
    return std::none_of(texts.begin(), texts.end(), [&](const auto& text) { return text->id == id; });
}
