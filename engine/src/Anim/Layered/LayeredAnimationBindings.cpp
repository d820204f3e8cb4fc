// The layered animation's part of the engine's script interface. Layers and objects reach scripts
// as references to what the layer set owns (weakly linked: a script that keeps one after its
// animation has gone gets an error).
#include "Anim/Layered/AnimLayer.h"
#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LayeredAnimation.h"
#include "Anim/Layered/LayeredAnimationState.h"
#include "Lua/Binding.h"

namespace GUI {

void LayeredAnimation::RegisterLuaApi(lua_State* L)
{
    using Lua::class_;
    using Lua::def;
    Lua::module(L)[(
        class_<LayerSet>("LayerSet").def("getLayer", &LayerSet::getLayer),
        class_<AnimLayer>("AnimLayer")
            .property("x", &AnimLayer::x)
            .property("y", &AnimLayer::y)
            .property("isVisible", &AnimLayer::isVisible)
            .property("scale", &AnimLayer::scale)
            .def("getObject", &AnimLayer::getObject),
        class_<LayerObject>("LayerObject")
            .property("x", &LayerObject::x)
            .property("y", &LayerObject::y)
            .property("rotX", &LayerObject::rotX)
            .property("rotY", &LayerObject::rotY)
            .property("isVisible", &LayerObject::isVisible)
            .property("scale", &LayerObject::scale)
            .property("scaleX", &LayerObject::scaleX)
            .property("scaleY", &LayerObject::scaleY)
            .property("angle", &LayerObject::angle)
            .property("color", &LayerObject::color)
            .def("Do", &LayerObject::Command),
        def("SetAlpha", [](int alpha) { LayeredAnimationState::shared().setAlpha(alpha); }),
        def("SetIdTextScene", [](int scene, int x, int y) { LayeredAnimationState::shared().setScene(scene, x, y); }),
        def("SetSpeed", [](int speed) { LayeredAnimationState::shared().speed = speed; }))];
}

} // namespace GUI
