#pragma once
// What every layered animation of the process shares: the scene number whose caption is shown, the
// caption's place and alpha (set by the scene scripts through "SetIdTextScene" and "SetAlpha"), a
// speed value that scripts may store ("SetSpeed"; nothing reads it) and the frame picture
// "#MultBackground", fetched by the first animation that starts.
#include <string>

namespace Render {
class Texture;
}

struct LayeredAnimationState
{
    int scene = 0;
    int captionX = 0;
    int captionY = 0;
    int captionAlpha = 0; // 0..255
    int speed = 0;
    Render::Texture* frame = nullptr; // the resource manager's

    static LayeredAnimationState& shared();

    void setAlpha(int alpha);
    void setScene(int number, int x, int y);
    // The text id of a scene's caption; "" for a scene without one.
    static std::string captionTextId(int sceneNumber);
};
