#pragma once
// Every mesh of one key-framed model file, driven together. The file (XML, the root's name not
// checked):
//
//   <model>
//     <textures><texture name="PictureId"/>...</textures>     the texture list, numbered from 0
//     <mesh name="...">                                      one or more, in drawing order
//       <faces><face a="0" b="1" c="2"/>...</faces>          vertex indices per triangle
//       <texture id="0"><uv u="0" v="0"/>...</texture>       list entry; a uv per vertex index
//       <frames><frame><vertex x="" y="" z=""/>...</frame>...</frames>   positions per key frame
//     </mesh>
//   </model>
//
// All meshes of a file have the same number of frames. Names are compared exactly.
#include "Shop/KeyFrameMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Xml {
class ReadOnlyDocument;
}

class KeyFrameMeshSet
{
public:
    KeyFrameMeshSet() = default;
    KeyFrameMeshSet(const KeyFrameMeshSet&) = delete;
    KeyFrameMeshSet& operator=(const KeyFrameMeshSet&) = delete;

    // Adds the file's meshes to those already held. False for an unreadable file, a document
    // without root or without "mesh", a refused mesh (left out; the others stay), or a mesh whose
    // frame count differs from the first one's (loading stops there; the meshes before it stay).
    // Each failure is logged.
    bool Load(const std::string& file);
    // The same from the text of a file; name labels the log lines.
    bool LoadText(const std::string& text, const std::string& name);
    // No mesh, frame count unknown again, the transform back to its defaults.
    void Clear();

    void SetPosition(const math::Vector3& value);
    void SetScale(const math::Vector3& value);
    void SetRotation(const math::Vector3& value);
    const math::Vector3& GetPosition() const { return position; }
    const math::Vector3& GetScale() const { return scale; }
    const math::Vector3& GetRotation() const { return rotation; }

    // The mesh operations of the same name, on every mesh in file order.
    void SetFrameRate(float fps);
    void Play(bool reset);
    void Rewind();
    void Update(float dt);
    void SetTimeFraction(float fraction);
    void GoToFrame(int n);
    void Draw();

    // The first mesh's: 0 without a mesh.
    int GetFrameCount() const;
    float GetCurrentFrame() const;
    // There is a mesh and the first one has finished.
    bool IsFinished() const;

    // Every mesh of that name.
    void SetVisible(const std::string& name, bool visible);
    // The first mesh of that name, or null.
    KeyFrameMesh* Find(const std::string& name);
    // The first mesh of that name only; false when there is none.
    bool SetTexture(const std::string& name, Render::Texture* texture);
    bool SetRenderTarget(const std::string& name, RenderTargetHolder* holder);
    Render::Texture* GetTexture(const std::string& name);

    int GetMeshCount() const { return int(meshes.size()); }
    KeyFrameMesh& GetMesh(int i) { return *meshes.at(std::size_t(i)); }

    // Vertex bytes sent to the device by Draw since the last reset, and those of one draw of every
    // mesh (all shown).
    std::int64_t GetUploadedBytes() const { return uploadedBytes; }
    void ResetUploadedBytes() { uploadedBytes = 0; }
    int GetVertexBytesPerDraw() const;

private:
    bool addMeshes(Xml::ReadOnlyDocument& document, const std::string& file);

    std::vector<std::unique_ptr<KeyFrameMesh>> meshes;
    int frameCount = -1;   // unknown until a mesh is loaded
    math::Vector3 position {0.0f, 0.0f, 0.0f};
    math::Vector3 scale {1.0f, 1.0f, 1.0f};
    math::Vector3 rotation {0.0f, 0.0f, 0.0f};
    std::int64_t uploadedBytes = 0;
};
