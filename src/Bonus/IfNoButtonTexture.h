#pragma once
// A more-games picture meant for a panel without the try button; drawn like any other picture.
#include "Bonus/KuvoTexture.h"

class IfNoButtonTexture : public KuvoTexture
{
public:
    using KuvoTexture::KuvoTexture;
    std::string TypeName() const override { return "IfNoButtonTexture"; }
};
