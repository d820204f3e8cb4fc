/*
 * Loads one particle system from an XML file and runs it at the widget's position. The constructor
 * reads the file and resets the system; Update and Draw pass their calls on, and do nothing when
 * loading failed.
 */
#include "Demo/DemoParticles.h"

#include "Core/Util/Log.h"
#include "Effects/ParticleSystemVer2.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace Demo {

DemoParticles::DemoParticles(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    const std::string file = element ? Xml::getStringAttribute(element, "file") : "";
    Xml::TiXmlDocument document; // through the packs and the file layer
    if (file.empty() || !document.LoadFile(file.c_str()) || !document.RootElement())
    {
        logError("DemoParticles", "Cannot read the particle system " + file);
        return;
    }
    system = std::make_unique<ParticleSystemVer2>();
    system->group = "Common";
    system->LoadXml(document.RootElement());
    system->SetPosition(float(position.x), float(position.y));
    system->Reset();
}

DemoParticles::~DemoParticles() = default;

void DemoParticles::Update(float dt)
{
    if (system)
        system->Update(dt);
}

void DemoParticles::Draw()
{
    if (!system)
        return;
    // Given again at each draw, so that the system follows a widget that has moved since it was
    // made.
    system->SetPosition(float(position.x), float(position.y));
    system->Draw();
}

} // namespace Demo
