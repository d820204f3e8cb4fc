#pragma once
// A render device without OpenGL for tests of drawing logic: every operation that changes state or
// draws is appended to a list (name and arguments as text), and the queries answer from the state
// those operations left, as the real device would (transforms, screen layout, render states).
#include "Render/GL/ScreenLayout.h"
#include "Render/GL/TransformState.h"
#include "Render/RenderDeviceInterface.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Render {

struct RecordedCall
{
    std::string name;
    std::vector<std::string> args;   // numbers in the "C" locale's shortest form: "1", "0.5"

    // "Name(arg, arg)"
    std::string text() const;
};

class RecordingDevice : public RenderDeviceInterface
{
public:
    // A logical screen and a back buffer of the given sizes; windowed unless told otherwise.
    explicit RecordingDevice(int screenWidth = 800, int screenHeight = 600, int deviceWidth = 800,
                             int deviceHeight = 600, bool windowed = true);

    const std::vector<RecordedCall>& calls() const { return recorded; }
    // Only the names / the full texts, in order.
    std::vector<std::string> callNames() const;
    std::vector<std::string> callTexts() const;
    void clearCalls() { recorded.clear(); }

    // --- Viewport and projection
    void SetViewport(int x, int y, int width, int height) override;
    IRect GetViewport() override { return viewport; }
    void ResetViewportToDevice() override;
    void SetOrthoProjection(float width, float height, float nearZ, float farZ) override;

    // --- Device life
    void Init(Core::Window* window, int width, int height) override;
    void Release() override;

    // --- Transforms
    void SetMatrixMode(int mode) override;
    int GetMatrixMode() override { return transforms.mode(); }
    void LoadIdentity() override;
    void MultMatrix(const math::Matrix4& m) override;
    void LoadMatrix(const math::Matrix4& m) override;
    void Translate(const math::Vector3& t) override;
    void Scale(float x, float y, float z) override;
    void ScaleUniform(float s) override;
    void PushMatrix() override;
    void PopMatrix() override;
    int GetMatrixStackDepth(int mode) override { return transforms.depth(mode); }
    math::Matrix4 GetWorldMatrix() override { return transforms.world; }
    math::Matrix4 GetViewProjMatrix() override { return transforms.view * transforms.projection; }
    math::Matrix4 GetWorldViewProjMatrix() override;
    math::Matrix4 GetViewMatrix() override { return transforms.view; }
    math::Matrix4 GetProjectionMatrix() override { return transforms.projection; }

    // --- Render states
    void SetCulling(bool on) override;
    void SetBlendMode(int kind) override;
    int GetBlendMode() override { return blendMode; }
    void EnableFog(bool on) override;
    bool IsFogEnabled() override { return fogEnabled; }
    void EnableBlending(bool on) override;
    void EnableLighting(bool on) override;
    bool IsLightingEnabled() override { return lightingEnabled; }
    void SetAlphaTest(int reference) override;
    int GetAlphaTest() override { return alphaTestReference; }

    // --- The 2-D frame
    void Begin2D() override;
    void Begin2DViewport(int x, int y, int width, int height) override;
    void SetFullViewport() override;
    void End2D() override;

    // --- Frames
    bool IsDeviceLost() override { return false; }
    void BeginFrame() override;
    void ClearAndPresent() override;
    void EnableDepth(bool on) override;
    void ClearDepth() override;
    void EndFrame() override;
    void Present() override;
    void ResetDevice(bool windowed, int width, int height) override;
    void SetDefaultStates() override;

    void LogDriverInfo() override;

    // --- Logical screen and display
    bool IsScreenWiderThanDevice() override { return layout.isScreenWider(); }
    bool IsScreenNarrowerThanDevice() override { return layout.isScreenNarrower(); }
    FRect GetDeviceRectInLogical() override { return layout.deviceRectInLogical(); }
    FRect GetLogicalRectOnDevice() override { return layout.logicalRectOnDevice(); }
    int GetScreenWidth() override { return layout.screenWidth; }
    int GetScreenHeight() override { return layout.screenHeight; }
    int GetDeviceWidth() override { return layout.deviceWidth; }
    int GetDeviceHeight() override { return layout.deviceHeight; }

    // --- Device settings
    void SetMultisampleLevel(int level) override;
    void SetVSync(bool on) override;

protected:
    // For the operations that later families add: appends one call.
    void record(const char* name, std::initializer_list<std::string> args = {});
    static std::string arg(int value);
    static std::string arg(unsigned value);
    static std::string arg(float value);
    static std::string arg(bool value);
    static std::string arg(const math::Matrix4& m);   // 16 numbers, row by row

private:
    void begin2D(float width, float height);

    std::vector<RecordedCall> recorded;
    ScreenLayout layout;
    IRect viewport;
    TransformState transforms;
    int blendMode = BLEND_ALPHA;
    int alphaTestReference = 1;
    bool fogEnabled = false;
    bool lightingEnabled = false;
};

} // namespace Render
