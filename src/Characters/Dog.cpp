#include "Characters/Dog.h"

#include <tinyxml.h>

#include "Shell/ScriptInterface/Unavailable.h"

void Dog::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "Dog");
}

void Dog::AddRunAction(const IPoint&, int, float) { reportUnavailable("Dog::AddRunAction"); }
void Dog::RunRandomWalking(int) { reportUnavailable("Dog::RunRandomWalking"); }
void Dog::GoInKennel(float) { reportUnavailable("Dog::GoInKennel"); }
