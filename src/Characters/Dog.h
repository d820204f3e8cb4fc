#pragma once
// The dog: a character with the behaviours only it has. Neutral until the estate's dog overrides
// them (see PeopleParent).
#include "Characters/PeopleParent.h"

class Dog : public PeopleParent
{
public:
    using PeopleParent::PeopleParent;

    // The scene object's attributes with the type "Dog": saved from an editor, it comes back a dog.
    void WriteXml(TiXmlElement* element) override;

    virtual void AddRunAction(const IPoint& point, int direction, float speed);
    virtual void RunRandomWalking(int count);
    virtual void GoInKennel(float time);
};
