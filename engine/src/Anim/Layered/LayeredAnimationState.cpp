#include "Anim/Layered/LayeredAnimationState.h"

#include "Core/Util/InputLimits.h"

#include <algorithm>

LayeredAnimationState& LayeredAnimationState::shared()
{
    static LayeredAnimationState state;
    return state;
}

void LayeredAnimationState::setAlpha(int alpha)
{
    captionAlpha = std::clamp(alpha, 0, 255);
}

// The caption's place comes from a script: it is kept within the coordinates a layer may use.
void LayeredAnimationState::setScene(int number, int x, int y)
{
    scene = number;
    captionX = std::clamp(x, -Core::kLargestCoordinate, Core::kLargestCoordinate);
    captionY = std::clamp(y, -Core::kLargestCoordinate, Core::kLargestCoordinate);
}

std::string LayeredAnimationState::captionTextId(int sceneNumber)
{
    // Scenes 8 and 9 show each other's captions: the story's eighth scene is told with the ninth
    // caption and the other way round.
    switch (sceneNumber) {
    case 1: return "Scene_1";
    case 2: return "Scene_2";
    case 3: return "Scene_3";
    case 4: return "Scene_4";
    case 5: return "Scene_5";
    case 6: return "Scene_6";
    case 7: return "Scene_7";
    case 8: return "Scene_9";
    case 9: return "Scene_8";
    case 10: return "Scene_10";
    case 30: return "Scene_3a";
    default: return "";
    }
}
