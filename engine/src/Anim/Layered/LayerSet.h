#pragma once
// The layers of a layered animation, read from the "LayerSet" element of its scene file:
//
//   <Mult>
//     <LayerSet name="scene">                 the Lua global that holds the set
//       <Layer name="sky">                    drawn first, at the back
//         <Texture name="back" texture="#MultSky"/>
//         <Effect name="smoke" effect="DemoSmoke"/>
//         <Animation name="bird" animation="DemoBird"/>
//         <Symbol name="sign" startFrame="19"/>
//       </Layer>
//     </LayerSet>
//   </Mult>
//
// Published to Lua as the global named after the set: one table per layer name, whose field
// "layer" is the layer and whose other fields are its objects by name (a later object of a name
// replaces an earlier one there; "getObject" finds the first).
#include "Anim/Layered/AnimLayer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
struct lua_State;

class LayerSet : public Lua::WeakLinked
{
public:
    // Makes an object from an element; null skips it. The default is the application's factory
    // (the plain one without an application).
    using ObjectFactory = std::function<LayerObject*(TiXmlElement*)>;

    // Appends the layers of the element; an element the factory does not make is logged and skipped.
    void Load(TiXmlElement* element, const ObjectFactory& factory = {});
    // Sets the Lua global of the set's name (a set without a name publishes nothing).
    void Publish(lua_State* L);

    // Every layer in order: its resources brought in line with its visibility, then drawn.
    void Draw();
    void Update(float dt);
    // The first layer of that name, or null.
    AnimLayer* getLayer(const std::string& layerName) const;

    std::string name;
    std::vector<std::unique_ptr<AnimLayer>> layers;
};
