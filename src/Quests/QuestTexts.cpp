// The running quest's text lines: kept by the script under ids, laid out and faded in every frame.
#include "Quests/QuestManager.h"

#include <algorithm>

#include "Render/ColorStack.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"

namespace Quest {

namespace {

auto lineWithId(std::vector<TextLine>& lines, const std::string& id)
{
    return std::find_if(lines.begin(), lines.end(), [&](const TextLine& line) { return line.id == id; });
}

} // namespace

void Manager::AddText(const std::string& id, const std::string& textId)
{
    if (!TextExist(id))
        texts.emplace_back(id, plainText(textId));
}

// Every line of the id; the opacity stays, so a shown line does not fade in again.
void Manager::ChangeText(const std::string& id, const std::string& textId)
{
    for (TextLine& line : texts)
        if (line.id == id)
            line.text = plainText(textId);
}

void Manager::RemoveText(const std::string& id)
{
    const auto found = lineWithId(texts, id);
    if (found != texts.end())
        texts.erase(found);
}

bool Manager::TextExist(const std::string& id) const
{
    return std::any_of(texts.begin(), texts.end(), [&](const TextLine& line) { return line.id == id; });
}

void Manager::updateTexts(float dt)
{
    LayOutTextLines(
        texts, dt, [](const TextLine& line) { return measureTextLine(line.text); },
        [this](float x, float y) { AddEffect("QuestHintEndEffect", x, y); });
}

void Manager::drawTexts()
{
    const TextStyle style = textLineStyle();
    for (const TextLine& line : texts) {
        TText text(line.text, "", &style);
        Render::BeginAlpha(line.alpha);
        text.Draw(20.0f, line.DrawY());
        Render::EndAlpha();
    }
}

} // namespace Quest
