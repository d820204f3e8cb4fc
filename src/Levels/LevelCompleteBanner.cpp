/*
 * Lays the end text out as separate letter texts and waits for them to go. start picks the text,
 * sets off the sound and the music fade, and gives each character its own place; update then moves
 * the letters until none with the shared id is left, which finishes the banner. start may be
 * called again after that for the next level.
 */
#include "Levels/LevelCompleteBanner.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Utf8.h"
#include "Levels/LevelSounds.h"
#include "Levels/MiddleOutOrder.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "math/Random.h"

#include <memory>

namespace {
constexpr float kMusicFadeSeconds = 1.0f;
constexpr float kLetterShow = 0.25f;

int bannerWidth(const std::string& text)
{
    return Render::getStringWidthInFont(text, LevelCompleteBanner::kFont);
}
} // namespace

void LevelCompleteBanner::start(bool won)
{
    alpha = 1.0f;
    state = kRunning;
    TText* resource = Core::ResourceManagerImpl::instance().getText(won ? kTextId : kLostTextId);
    text = resource ? resource->getText() : std::string();
    logMessage("ISpy-level banner: " + text);
    levelSounds().PlaySample(kSample, false);
    levelSounds().FadeOutTrack(kMusicFadeSeconds);
    // Letters left from an earlier start carry the same id and would hold up the finish.
    letters.Clear();
    // Counts characters, not bytes, to match the indices that addLetter passes to utf8::substr.
    for (int index : middleOutOrder(static_cast<int>(utf8::length(text))))
        addLetter(index);
}

void LevelCompleteBanner::addLetter(int index)
{
    const auto at = static_cast<std::size_t>(index);
    const std::string letter = utf8::substr(text, at, 1);
    // The letter's centre measured from the middle of the text: its right edge, less half of each
    // width. If the text is 200 wide, the part up to and including the letter 50 and the letter
    // 20, x is 50 - 100 - 10 = -60.
    const int x = bannerWidth(utf8::substr(text, 0, at + 1)) - bannerWidth(text) / 2 - bannerWidth(letter) / 2;
    // Each letter starts after its own random delay of up to half a second.
    const float delay = math::RandomFloat(0.5f) - 0.5f;
    auto letterText = std::make_unique<LetterText>(letter, position, IPoint(x, 0), nullptr, delay, kLetterShow);
    letterText->id = kLetterId;
    letterText->SetFont(kFont);
    letterText->SetAnimation(kLetterAnimation);
    letters.Add(std::move(letterText));
}

void LevelCompleteBanner::update(float dt)
{
    // The state is finished before the first start too, so updates until then do nothing.
    if (state == kFinished)
        return;
    letters.Update(dt);
    if (letters.IsAbsent(kLetterId))
        state = kFinished;
}
