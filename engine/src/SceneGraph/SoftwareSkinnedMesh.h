#pragma once
// A skinned mesh blended on the CPU into a plain (format 0) vertex buffer, any number of bones per
// vertex. The buffer is rewritten only in frames in which a bone moved.
#include "SceneGraph/SkinnedMesh.h"

namespace SceneGraph {

class SoftwareSkinnedMesh : public SkinnedMesh
{
public:
    SoftwareSkinnedMesh(int vertexCount, int faceCount);
    static std::shared_ptr<SoftwareSkinnedMesh> create(int vertexCount, int faceCount);

    std::shared_ptr<Mesh> clone() const override;
    // Builds the influences and writes the indices; the vertices are written by skin.
    void upload() override;
    void draw() override;
    // Blends the vertices into the buffer unless no bone moved since it was last written. A vertex
    // no bone influences keeps its rest position and normal.
    void skin();

    // How many times skin rewrote the vertex buffer (tests and benchmarks).
    int getWriteCount() const { return writeCount; }

private:
    Influences influences;
    bool written = false;
    int writeCount = 0;
};

} // namespace SceneGraph
