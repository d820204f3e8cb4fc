#pragma once
// One timed line of the story movie's subtitles: it fades in over a quarter of a second from its
// start time and out again from its end time. The file "MovieSubtitles.xml" holds one element per
// film widget, named after the widget, with one "subText" per line in showing order:
//
//     <MovieSubtitles><MoviePlayerWidget>
//         <subText id="Movie_Line1" startTime="2" endTime="5"/>
//     </MoviePlayerWidget></MovieSubtitles>
#include <memory>
#include <string>
#include <vector>

class TText;

class MovieSubtitle
{
public:
    enum State { Hidden = 0, FadingIn = 1, Shown = 2, FadingOut = 3 };
    static constexpr float kFadeSeconds = 0.25f;

    MovieSubtitle(const std::string& textId, float start, float end);

    // Advances a running fade by dt.
    void StepFade(float dt);
    void StartFadeIn();
    void StartFadeOut();
    void Hide();

    std::string textId;
    TText* text = nullptr;   // owned by the resource manager; null until looked up
    float startTime = 0.0f;
    float endTime = 0.0f;
    int state = Hidden;
    float fadeTime = 0.0f;
    float alpha = 0.0f;
};

using MovieSubtitleList = std::vector<std::unique_ptr<MovieSubtitle>>;

// The lines under the element named `widgetName` of the file's text; none when the text is not
// XML or has no such element. A line without "id", "startTime" or "endTime" is logged and left out
// (without an end it would vanish the moment it appeared, or stay for good).
MovieSubtitleList parseMovieSubtitles(const std::string& fileText, const std::string& widgetName);

// The same from a file ("MovieSubtitles.xml"); a missing file gives no lines.
MovieSubtitleList loadMovieSubtitles(const std::string& fileName, const std::string& widgetName);
