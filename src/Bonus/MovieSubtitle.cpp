/*
 * Reads subtitle lines from XML and runs the fade of a single line. Parsing turns each complete
 * subText into a hidden line; from then on the caller drives it, deciding when to call StartFadeIn
 * and StartFadeOut and calling StepFade to move the fade along. Start and end times are only
 * stored here, not compared with any clock.
 */
#include "Bonus/MovieSubtitle.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "math/MathUtils.h"
#include "Xml/TinyXml.h"

#include <cstdio>

MovieSubtitle::MovieSubtitle(const std::string& textId, float start, float end)
    : textId(textId), startTime(start), endTime(end)
{
}

void MovieSubtitle::StepFade(float dt)
{
    if (state != FadingIn && state != FadingOut)
        return;
    fadeTime += dt;
    const bool in = state == FadingIn;
    // Time beyond the quarter second is dropped and alpha is set to its exact end value, so one
    // long step of 0.4 s ends the fade without leaving 0 to 255.
    if (fadeTime >= kFadeSeconds) {
        state = in ? Shown : Hidden;
        fadeTime = 0.0f;
        alpha = in ? 255.0f : 0.0f;
        return;
    }
    const float share = fadeTime / kFadeSeconds;
    // After 0.1 s the share is 0.4, giving alpha 102 on the way in and 153 on the way out.
    alpha = in ? math::lerp(0.0f, 255.0f, share) : math::lerp(255.0f, 0.0f, share);
}

void MovieSubtitle::StartFadeIn()
{
    state = FadingIn;
    fadeTime = 0.0f;
    alpha = 0.0f;
}

void MovieSubtitle::StartFadeOut()
{
    // Starts from full alpha whatever the state, so an unfinished fade-in jumps to 255 first.
    state = FadingOut;
    fadeTime = 0.0f;
    alpha = 255.0f;
}

void MovieSubtitle::Hide()
{
    state = Hidden;
    fadeTime = 0.0f;
    alpha = 0.0f;
}

namespace {

// "%f" as the file has always been read: text that is no number gives 0.
float subtitleSeconds(const char* text)
{
    float value = 0.0f;
    // Reads only the leading number, so "2.5s" gives 2.5.
    return std::sscanf(text, "%f", &value) == 1 ? value : 0.0f;
}

} // namespace

MovieSubtitleList parseMovieSubtitles(const std::string& fileText, const std::string& widgetName)
{
    MovieSubtitleList lines;
    Xml::TiXmlDocument document;
    document.ParseText(fileText);
    const TiXmlElement* root = document.RootElement();
    // An error discards whatever was parsed before it, even with a root present.
    if (document.Error() || !root) {
        logError("MovieSubtitles", "not readable: " + std::string(document.Error() ? document.ErrorText() : "empty"));
        return lines;
    }
    const TiXmlElement* widget = root->FirstChildElement(widgetName.c_str());
    if (!widget)
        return lines;
    for (const TiXmlElement* line = widget->FirstChildElement("subText"); line;
         line = line->NextSiblingElement("subText")) {
        const char* id = line->Attribute("id");
        const char* start = line->Attribute("startTime");
        const char* end = line->Attribute("endTime");
        if (!id || !start || !end) {
            logError("MovieSubtitles", "a line of \"" + widgetName + "\" without id, startTime or endTime is left out");
            continue;
        }
        lines.push_back(std::make_unique<MovieSubtitle>(id, subtitleSeconds(start), subtitleSeconds(end)));
    }
    return lines;
}

MovieSubtitleList loadMovieSubtitles(const std::string& fileName, const std::string& widgetName)
{
    std::size_t size = 0;
    const std::unique_ptr<char[]> text = Core::readWholeFile(fileName, &size, 1);
    if (!text || size == 0) {
        logError("MovieSubtitles", "no file \"" + fileName + "\": the film plays without subtitles");
        return {};
    }
    return parseMovieSubtitles(std::string(text.get(), size), widgetName);
}
