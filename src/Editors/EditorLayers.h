#pragma once
// The editor layers' widgets, found by the names the editors agree on.
#include <string>

namespace GUI {
class Widget;
}

// The widget of that name on the layer of that name; null when either is missing.
GUI::Widget* layerWidget(const std::string& layer, const std::string& widget);
