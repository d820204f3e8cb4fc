#pragma once
// Stand-in for the key-framed envelope model until it arrives: holds no mesh, so a letter opens
// without its envelope.
#include "math/Vector3.h"
#include <string>
class RenderTargetHolder;
namespace Render { class Texture; }
class KeyFrameMeshSet
{
public:
    bool Load(const std::string&) { return false; }
    void Clear() {}
    void SetPosition(const math::Vector3&) {}
    void SetScale(const math::Vector3&) {}
    void SetRotation(const math::Vector3&) {}
    void SetFrameRate(float) {}
    void Play(bool) {}
    void Rewind() {}
    void Update(float) {}
    void SetTimeFraction(float) {}
    void GoToFrame(int) {}
    void Draw() {}
    int GetFrameCount() const { return 0; }
    float GetCurrentFrame() const { return 0; }
    bool IsFinished() const { return false; }
    void SetVisible(const std::string&, bool) {}
    void SetTexture(const std::string&, Render::Texture*) {}
    bool SetRenderTarget(const std::string&, RenderTargetHolder*) { return false; }
    Render::Texture* GetTexture(const std::string&) const { return nullptr; }
};
