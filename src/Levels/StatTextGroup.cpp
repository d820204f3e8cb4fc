/*
 * Turns one XML row into positioned, timed letters and then runs them. Reading looks up the text,
 * splits it at UTF-8 boundaries and builds a StatLetter for each part, with its place and delay
 * worked out from its index in the text. After that, update and draw only pass the call on to the
 * letters. Both stop when the state is Hidden and run in any other state.
 */
#include "Levels/StatTextGroup.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Utf8.h"
#include "Levels/MiddleOutOrder.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"

#include <rapidxml.hpp>

namespace {

// An empty id or an id without a resource gives an empty string, which later leaves the group
// without letters.
std::string statTextResource(const std::string& id)
{
    if (id.empty())
        return std::string();
    TText* text = Core::ResourceManagerImpl::instance().getText(id);
    return text ? text->getText() : std::string();
}

} // namespace

std::vector<std::string> StatTextGroup::splitLetters(const std::string& text)
{
    std::vector<std::string> letters;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t start = at;
        utf8::nextCodePoint(text, at);
        // A position that did not advance would repeat forever, so the split ends there with the
        // letters found so far.
        if (at == start)
            break;
        letters.push_back(text.substr(start, at - start));
    }
    return letters;
}

void StatTextGroup::read(const std::string& key, StatAttributes::Node* element, StatAttributes& attributes,
                         const TextEffects& effects)
{
    pause = attributes.number(element, "pause");
    pauseRelax = attributes.number(element, "pauseRelax");
    timeScale = attributes.number(element, "timeScale", 1.0f);
    pos = attributes.point(element);
    pauseLetter = attributes.number(element, "pauseLetter");
    pauseEffect = attributes.number(element, "pauseEffect", -1.0f);
    startShift = attributes.integer(element, "startShift");
    font = attributes.text(element, "font");
    method = attributes.integer(element, "method", 1);
    nameEffect = attributes.text(element, "nameEffect");
    centerHeight = attributes.flag(element, "centerHeight");
    const std::string align = attributes.text(element, "align");
    time = -pause;
    text = statTextResource(attributes.text(element, "name"));
    // Needs the text and the font already read, as half the rendered width moves the start to the
    // left: a text 120 wide at x 400 starts at 340.
    if (align == "Center")
        pos.x -= Render::getStringWidthInFont(text, font) / 2;
    // Emptied first so that a second read replaces the letters instead of adding to them.
    letters.clear();
    // Called only for its log line, once for the row rather than once for each letter.
    if (!text.empty())
        effects.exists(method, key);
    const std::vector<std::string> parts = splitLetters(text);
    // The order decides only where a letter stands in the list, so also when it is updated and
    // drawn; index stays its place in the text.
    for (int index : middleOutOrder(static_cast<int>(parts.size())))
        makeLetter(index, parts, key, effects);
}

// Appends one letter; the fields it copies (font, pos, pause, timeScale and the rest) must be read
// before.
void StatTextGroup::makeLetter(int index, const std::vector<std::string>& parts, const std::string& key,
                               const TextEffects& effects)
{
    std::string before;
    for (int i = 0; i <= index; ++i)
        before += parts[i];
    StatLetter& letter = letters.emplace_back();
    letter.text = parts[index];
    letter.font = font;
    letter.pos = pos;
    letter.centerHeight = centerHeight;
    const int letterWidth = Render::getStringWidthInFont(letter.text, font);
    // The offset is the letter's middle: if the text up to and including it is 50 wide and the
    // letter 10, the offset is 45.
    letter.offset = IPoint(Render::getStringWidthInFont(before, font) - letterWidth / 2, 0);
    letter.delay = static_cast<float>(index) * pauseLetter;
    letter.timeScale = timeScale;
    if (startShift != 0)
    {
        // Every letter ends at the same moment: a later letter runs faster.
        const float span = 1.0f / timeScale - static_cast<float>(index) * pauseLetter;
        // With timeScale 2, pauseLetter 0.1 and index 2, the span is 0.5 - 0.2 = 0.3, so the
        // letter runs at about 3.33.
        letter.timeScale = 1.0f / span;
    }
    letter.pause = pause;
    // Negative progress is the wait still left: pause 0.5 and a delay of 0.3 start the letter at
    // -0.8.
    letter.progress = -pause - letter.delay;
    letter.loadTextEffect(effects, method);
    if (startShift != 0)
    {
        // The letter slides in from startShift, halving the distance at each key.
        int shift = startShift - letter.offset.x;
        // Keys already on the track are dropped, so only the slide remains. With startShift 80 and
        // an offset of 16 the keys are 64, 32, 16, 8 and 0.
        letter.effect.dx.Clear();
        for (int step = 0; step < 4; ++step, shift /= 2)
            letter.effect.dx.addKey(static_cast<float>(shift));
        letter.effect.dx.addKey(0.0f);
        letter.effect.dx.CalculateGradient(false);
        letter.effect.dy.Clear();
        letter.effect.dy.addKey(0.0f);
        letter.effect.dy.addKey(0.0f);
        letter.effect.dy.CalculateGradient(false);
    }
    // A missing pauseEffect reads -1 and leaves the letter without the named effect, while 0 is a
    // valid pause.
    if (pauseEffect >= 0.0f)
    {
        letter.effectName = nameEffect;
        letter.effectBelow = false;
        letter.effectTime = pause + pauseEffect + letter.delay;
    }
    letter.strID = key;
}

void StatTextGroup::update(float dt)
{
    if (state == Hidden)
        return;
    for (StatLetter& letter : letters)
        letter.update(dt);
}

void StatTextGroup::draw()
{
    if (state == Hidden)
        return;
    for (StatLetter& letter : letters)
        letter.draw();
}
