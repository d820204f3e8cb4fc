/*
 * Supplies the creator that makes the engine's movie player widget.
 */
#include "Demo/DemoMovie.h"

#include "Anim/MoviePlayerWidget.h"

namespace Demo {

GUI::WidgetFactory::Creator demoMovieCreator() { return GUI::WidgetFactory::creatorOf<GUI::MoviePlayerWidget>(); }

} // namespace Demo
