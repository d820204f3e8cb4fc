/*
 * Turns the child elements of a button's layer description into pictures, a label and a number of
 * quarter turns. Pictures and table texts are looked up in the resource manager. An absent
 * attribute gives a null picture, and a text that cannot be found gives an empty label.
 */
#include "GUI/Buttons/ButtonXml.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

namespace {

::Render::Texture* pictureOf(const TiXmlElement* state, const char* attribute)
{
    if (!Xml::hasAttribute(state, attribute))
        return nullptr;
    return Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(state, attribute), true);
}

} // namespace

::Render::Texture* ButtonPictures::read(const TiXmlElement* state)
{
    // All four fields are overwritten, so a second "state" element clears the pictures it does not
    // name.
    normal = pictureOf(state, "normal");
    active = pictureOf(state, "active");
    pressed = pictureOf(state, "pressed");
    deactive = pictureOf(state, "deactive");
    if (pressed)
        return pressed;
    return active ? active : normal;
}

::Render::Texture* ButtonPictures::ofState(int state) const
{
    switch (state)
    {
    case 0: return normal;
    case 1: return active;
    case 2: return pressed;
    case 3: return deactive;
    default: return nullptr;
    }
}

TText readLabel(const TiXmlElement* element, bool dropHash)
{
    if (Xml::hasAttribute(element, "id"))
    {
        std::string id = Xml::getStringAttribute(element, "id");
        // One hash goes at most: "##a" is looked up as "#a".
        if (dropHash && !id.empty() && id[0] == '#')
            id.erase(0, 1);
        if (const TText* found = Core::ResourceManagerImpl::instance().getText(id))
            return *found;
        // An unknown id ends here; the element's content is not tried.
        return TText();
    }
    if (element->FirstChild())
        return TText(element);
    return TText();
}

bool isEmptyLabel(const TText& label) { return label.getSource().empty() && label.getLines().empty(); }

int readOrientation(const TiXmlElement* orient, int current)
{
    switch (Xml::getIntAttribute(orient, "angle"))
    {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    // Angle 0 lands here too, so it does not undo an earlier turn.
    default: return current;
    }
}

} // namespace GUI
