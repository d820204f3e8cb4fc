#include "Render/Recording/RecordingDevice.h"

#include <charconv>

namespace Render {

std::string RecordedCall::text() const
{
    std::string result = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
        result += (i ? ", " : "") + args[i];
    return result + ")";
}

RecordingDevice::RecordingDevice(int screenWidth, int screenHeight, int deviceWidth, int deviceHeight,
                                 bool windowed)
{
    layout.screenWidth = screenWidth;
    layout.screenHeight = screenHeight;
    layout.deviceWidth = deviceWidth;
    layout.deviceHeight = deviceHeight;
    layout.windowed = windowed;
}

std::vector<std::string> RecordingDevice::callNames() const
{
    std::vector<std::string> names;
    for (const RecordedCall& call : recorded)
        names.push_back(call.name);
    return names;
}

std::vector<std::string> RecordingDevice::callTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : recorded)
        texts.push_back(call.text());
    return texts;
}

void RecordingDevice::record(const char* name, std::initializer_list<std::string> args)
{
    recorded.push_back(RecordedCall{name, std::vector<std::string>(args)});
}

std::string RecordingDevice::arg(int value) { return std::to_string(value); }
std::string RecordingDevice::arg(unsigned value) { return std::to_string(value); }
std::string RecordingDevice::arg(bool value) { return value ? "true" : "false"; }

std::string RecordingDevice::arg(float value)
{
    // to_chars ignores the locale and gives the shortest text that reads back exactly.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string RecordingDevice::arg(const math::Matrix4& m)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += (i ? " " : "") + arg(m.m[i]);
    return text;
}

// --- Viewport and projection

void RecordingDevice::SetViewport(int x, int y, int width, int height)
{
    record("SetViewport", {arg(x), arg(y), arg(width), arg(height)});
    viewport = layout.viewportFor(x, y, width, height);
}

void RecordingDevice::ResetViewportToDevice()
{
    record("ResetViewportToDevice");
    viewport = IRect(0, 0, layout.deviceWidth, layout.deviceHeight);
}

void RecordingDevice::SetOrthoProjection(float width, float height, float nearZ, float farZ)
{
    record("SetOrthoProjection", {arg(width), arg(height), arg(nearZ), arg(farZ)});
    transforms.projection = orthoProjection(width, height, nearZ, farZ);
    nearPlane = nearZ;
    farPlane = farZ;
}

// --- Device life

void RecordingDevice::Init(Core::Window* window, int width, int height)
{
    record("Init", {arg(width), arg(height)});
    layout.deviceWidth = width;
    layout.deviceHeight = height;
}

void RecordingDevice::Release() { record("Release"); }

// --- Transforms

void RecordingDevice::SetMatrixMode(int mode)
{
    record("SetMatrixMode", {arg(mode)});
    transforms.setMode(mode);
}

void RecordingDevice::LoadIdentity()
{
    record("LoadIdentity");
    transforms.loadIdentity();
}

void RecordingDevice::MultMatrix(const math::Matrix4& m)
{
    record("MultMatrix", {arg(m)});
    transforms.multiply(m);
}

void RecordingDevice::LoadMatrix(const math::Matrix4& m)
{
    record("LoadMatrix", {arg(m)});
    transforms.load(m);
}

void RecordingDevice::Translate(const math::Vector3& t)
{
    record("Translate", {arg(t.x), arg(t.y), arg(t.z)});
    transforms.translate(t);
}

void RecordingDevice::Scale(float x, float y, float z)
{
    record("Scale", {arg(x), arg(y), arg(z)});
    transforms.scale(x, y, z);
}

void RecordingDevice::ScaleUniform(float s)
{
    record("ScaleUniform", {arg(s)});
    transforms.scaleUniform(s);
}

void RecordingDevice::PushMatrix()
{
    record("PushMatrix");
    transforms.push();
}

void RecordingDevice::PopMatrix()
{
    record("PopMatrix");
    transforms.pop();
}

math::Matrix4 RecordingDevice::GetWorldViewProjMatrix()
{
    return transforms.world * (transforms.view * transforms.projection);
}

// --- Render states

void RecordingDevice::SetCulling(bool on) { record("SetCulling", {arg(on)}); }

void RecordingDevice::SetBlendMode(int kind)
{
    record("SetBlendMode", {arg(kind)});
    blendMode = kind;
}

void RecordingDevice::EnableFog(bool on)
{
    record("EnableFog", {arg(on)});
    fogEnabled = on;
}

void RecordingDevice::EnableBlending(bool on) { record("EnableBlending", {arg(on)}); }

void RecordingDevice::EnableLighting(bool on)
{
    record("EnableLighting", {arg(on)});
    lightingEnabled = on;
}

void RecordingDevice::SetAlphaTest(int reference)
{
    record("SetAlphaTest", {arg(reference)});
    alphaTestReference = reference;
}

// --- The 2-D frame: recorded as the one call the caller made, with the state it leaves.

void RecordingDevice::Begin2D()
{
    record("Begin2D");
    begin2D(float(layout.screenWidth), float(layout.screenHeight));
}

void RecordingDevice::Begin2DViewport(int x, int y, int width, int height)
{
    record("Begin2DViewport", {arg(x), arg(y), arg(width), arg(height)});
    viewport = layout.viewportFor(x, y, width, height);
    begin2D(float(width), float(height));
}

void RecordingDevice::begin2D(float width, float height)
{
    transforms.setMode(MATRIX_PROJECTION);
    transforms.push();
    transforms.setMode(MATRIX_WORLD);
    transforms.push();
    transforms.projection = orthoProjection(width, height, -1000.0f, 1000.0f);
    nearPlane = defaultNear;
    farPlane = defaultFar;
    transforms.world = math::Matrix4();
    transforms.view = math::Matrix4();
}

void RecordingDevice::SetFullViewport()
{
    record("SetFullViewport");
    viewport = layout.viewportFor(0, 0, layout.screenWidth, layout.screenHeight);
}

void RecordingDevice::End2D()
{
    record("End2D");
    transforms.setMode(MATRIX_WORLD);
    transforms.pop();
    transforms.setMode(MATRIX_PROJECTION);
    transforms.pop();
    transforms.setMode(MATRIX_WORLD);
}

// --- Frames

void RecordingDevice::BeginFrame() { record("BeginFrame"); }
void RecordingDevice::ClearAndPresent() { record("ClearAndPresent"); }
void RecordingDevice::EnableDepth(bool on) { record("EnableDepth", {arg(on)}); }
void RecordingDevice::ClearDepth() { record("ClearDepth"); }
void RecordingDevice::EndFrame() { record("EndFrame"); }
void RecordingDevice::Present() { record("Present"); }

void RecordingDevice::ResetDevice(bool windowed, int width, int height)
{
    record("ResetDevice", {arg(windowed), arg(width), arg(height)});
    layout.windowed = windowed;
    layout.deviceWidth = width;
    layout.deviceHeight = height;
}

void RecordingDevice::SetDefaultStates()
{
    record("SetDefaultStates");
    blendMode = BLEND_ALPHA;
    fogEnabled = false;
    lightingEnabled = false;
}

void RecordingDevice::LogDriverInfo() { record("LogDriverInfo"); }

void RecordingDevice::SetMultisampleLevel(int level) { record("SetMultisampleLevel", {arg(level)}); }
void RecordingDevice::SetVSync(bool on) { record("SetVSync", {arg(on)}); }

} // namespace Render
