#pragma once
// The demo's movie screen shows the engine's movie player widget. Layer files name the game's own
// film widget "MoviePlayerWidget" once the bonus screens bring it, so the demo reaches the engine's
// widget under a name of its own and makes it directly:
//
//     <DemoMovie name="movie" frameTexture="movie_frame" multPhoto="movie_photo"/>
#include "GUI/WidgetFactory.h"

namespace Demo {

// The creator the game registers under "DemoMovie".
GUI::WidgetFactory::Creator demoMovieCreator();

} // namespace Demo
