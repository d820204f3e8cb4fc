#pragma once
// The stand-in for the scenes' dogs until the dog walks: the character drawn as the
// picture of its element ("texID", with "texAuraID" as its mouse target), standing where the
// element puts it. It updates nothing, answers every query empty and keeps the characters' neutral
// behaviours; the scene still fades it, hands it clicks and records it for the scripts.
#include "Characters/Dog.h"
#include "Estate/GardenStaticTexture.h"

template <class Character>
class PictureCharacter : public Character
{
public:
    PictureCharacter(const rapidxml::xml_node<char>& node, std::string name, int personNumber)
        : Character(node, name, personNumber, false), picture(node, name)
    {
    }

    void Draw() override
    {
        place();
        picture.alpha = this->alpha;
        picture.useAlpha = this->alpha < 1.0f;
        picture.Draw();
    }
    void DrawHighlighted(float time) override
    {
        place();
        picture.DrawHighlighted(time);
    }
    void Update(float) override {}
    void MouseMove(const IPoint& pos) override
    {
        place();
        picture.MouseMove(pos);
        this->underMouse = picture.IsUnderMouse();
        this->activeUnderMouse = this->underMouse;
    }
    IRect GetRect() override
    {
        place();
        return picture.GetRect();
    }
    Message QueryState(const Message&) override { return Message(); }

private:
    // The scene and the editor move the character through its own fields.
    void place()
    {
        picture.x = this->x;
        picture.y = this->y;
    }

    GardenStaticTexture picture;
};

using PictureDog = PictureCharacter<Dog>;
