#pragma once
// The picture characters are shared with the garden; they live with the characters.
#include "Characters/PictureCharacter.h"
