#pragma once
// The demo screen's particle system: one version-2 "ParticleSystem" read from an XML file and run
// at the widget's position. It stands in until the effects library and its containers exist:
//
//     <DemoParticles name="fire" file="particles/fire.xml"><position x="120" y="150"/></DemoParticles>
#include "GUI/Widget.h"

#include <memory>

class ParticleSystemVer2;

namespace Demo {

class DemoParticles : public GUI::Widget
{
public:
    DemoParticles(const std::string& name, const TiXmlElement* element);
    ~DemoParticles() override;

    void Update(float dt) override;
    void Draw() override;

private:
    std::unique_ptr<ParticleSystemVer2> system;
};

} // namespace Demo
