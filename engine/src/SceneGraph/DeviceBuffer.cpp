/*
 * Keeps mesh buffers as byte vectors: lock exposes the bytes for writing, and unlock raises a
 * version number so that a reader can tell the contents changed.
 */
#include "SceneGraph/DeviceBuffer.h"

#include <algorithm>

namespace SceneGraph {

int meshVertexSize(int format)
{
    switch (format)
    {
    case VERTEX_BLEND3: return 48;
    case VERTEX_BLEND4: return 52;
    default: return 32;
    }
}

// Negative counts and sizes become 0. The base is built first, so getByteSize already works when
// data is allocated: 100 vertices of 52 bytes give 5200.
MeshVertexBuffer::MeshVertexBuffer(int format, int vertexSize, int count)
    : DeviceBuffer(std::max(count, 0), std::max(vertexSize, 0)), format(format),
      data(std::size_t(getByteSize()))
{
}

void* MeshVertexBuffer::lock() { return data.empty() ? nullptr : data.data(); }

void MeshVertexBuffer::unlock() { ++version; }

MeshIndexBuffer::MeshIndexBuffer(bool wide, int count)
    : DeviceBuffer(std::max(count, 0), wide ? 4 : 2), data(std::size_t(getByteSize()))
{
}

void* MeshIndexBuffer::lock() { return data.empty() ? nullptr : data.data(); }

void MeshIndexBuffer::unlock() { ++version; }

} // namespace SceneGraph
