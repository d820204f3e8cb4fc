// The story movie's subtitle file "MovieSubtitles.xml": read for the widget "MoviePlayerWidget",
// then every line faded in and out as the film's clock passes its times.
#include "FuzzSupport.h"
#include "Bonus/MovieSubtitle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    MovieSubtitleList lines = parseMovieSubtitles(std::string(reinterpret_cast<const char*>(data), size),
                                                  "MoviePlayerWidget");
    for (auto& line : lines) {
        line->StartFadeIn();
        for (int step = 0; step < 3; ++step)
            line->StepFade(0.1f);
        line->StartFadeOut();
        line->StepFade(0.3f);
    }
    return 0;
}
