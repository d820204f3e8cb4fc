#pragma once
// One textured triangle mesh of a key-framed model (KeyFrameMeshSet reads the file): its vertex
// positions are stored once per key frame and blended linearly between neighbouring frames while
// it plays. It draws a picture of the model's texture list, or the content of a render target (a
// picture composed at run time, such as the letter's page).
//
// The vertex buffer holds three vertices per face, in face order (no index buffer). Positions are
// blended and written into it only when the time or the frame changes; it is uploaded at every
// draw.
//
// Texture coordinates in the file count v from the picture's top row; the engine's pictures and
// render targets have v = 0 at their bottom row, so v is turned over once, when the buffer is
// filled. Pictures and targets then both show upright.
#include "Render/VertexBuffer.h"
#include "math/FPoint.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "math/XmlForward.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Render {
class Texture;
}
class RenderTargetHolder;

class KeyFrameMesh
{
public:
    enum State
    {
        STOPPED = 0,    // after loading or Rewind
        PLAYING = 2,
        FINISHED = 3,   // the time reached the duration; stays until Play, Rewind or a new load
    };

    KeyFrameMesh();
    KeyFrameMesh(const KeyFrameMesh&) = delete;
    KeyFrameMesh& operator=(const KeyFrameMesh&) = delete;

    // Reads a "mesh" element (its parent's "textures" list gives the pictures). A mesh whose
    // faces point past its vertices, whose frames differ in size, whose uv list does not cover
    // its vertices, or that has no frame is refused: false, the mesh left empty and the reason in
    // LoadError().
    bool Load(const rapidxml::xml_node<char>* mesh);
    const std::string& LoadError() const { return loadError; }

    // Duration = (frames - 1) / fps, for fps above float epsilon.
    void SetFrameRate(float fps);
    void Play(bool reset);
    void Rewind();
    void Update(float dt);
    // Time = duration × x; a mesh that is not playing shows that time at once (and stays as it
    // was: stopped or finished), a playing one takes it up at its next update.
    void SetTimeFraction(float x);
    // n is clamped to the frames there are.
    void GoToFrame(int n);
    // Bytes of vertices uploaded (0 when nothing was drawn).
    int Draw();

    // translation × scaling × rotationX × rotationY × rotationZ (row vectors).
    math::Matrix4 WorldMatrix() const;

    const std::string& GetName() const { return name; }
    int GetFrameCount() const { return int(frames.size()); }
    int GetVertexCount() const { return frames.empty() ? 0 : int(frames.front().size()); }
    int GetFaceCount() const { return int(faces.size()); }
    int GetFrame() const { return frame; }
    float GetFraction() const { return fraction; }
    float GetTime() const { return time; }
    float GetDuration() const { return duration; }
    int GetState() const { return state; }
    // The positions drawn now: a frame's own list or the blend of two.
    const std::vector<math::Vector3>& CurrentPositions() const;
    const std::vector<Vertex2D>& BufferVertices() const { return buffer.vertices; }
    int VertexBytes() const { return buffer.vertexCount * int(sizeof(Vertex2D)); }

    bool IsVisible() const { return visible; }
    void SetVisible(bool on) { visible = on; }
    Render::Texture* GetTexture() const { return texture; }
    void SetTexture(Render::Texture* picture) { texture = picture; }
    RenderTargetHolder* GetRenderTarget() const { return target; }
    void SetRenderTarget(RenderTargetHolder* holder) { target = holder; }

    math::Vector3 scale {1.0f, 1.0f, 1.0f};
    math::Vector3 rotation {0.0f, 0.0f, 0.0f};      // radians about x, y, z
    math::Vector3 translation {0.0f, 0.0f, 0.0f};

private:
    void reset();
    bool refuse(const std::string& why);
    bool readFaces(const rapidxml::xml_node<char>* mesh);
    void readTexture(const rapidxml::xml_node<char>* mesh);
    bool readFrames(const rapidxml::xml_node<char>* mesh);
    bool checkIndices();
    void frameFromTime();
    void blend();
    void fillPositions();
    void fillTexCoords();
    void recompute();
    void uploadMapped(const std::function<void(FPoint&)>& map);
    int drawBuffer();

    std::string name;
    std::string loadError;
    std::vector<std::array<int, 3>> faces;
    std::vector<FPoint> texCoords;
    std::vector<std::vector<math::Vector3>> frames;
    std::vector<math::Vector3> blended;
    const std::vector<math::Vector3>* current = nullptr;
    VertexBuffer buffer;
    std::vector<Vertex2D> mapped;   // the copy with scaled texture coordinates, kept for its room
    float time = 0.0f;
    float duration = 1.0f;
    int frame = 0;
    float fraction = 0.0f;
    int state = STOPPED;
    bool visible = true;
    Render::Texture* texture = nullptr;        // the resource manager's
    RenderTargetHolder* target = nullptr;      // the caller's
};
