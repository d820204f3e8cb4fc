#pragma once
// Vertex and index buffers of meshes. Only the render device makes them
// (Render::RenderDeviceInterface::CreateMeshVertexBuffer / CreateMeshIndexBuffer): lock gives the
// whole buffer to write, unlock hands it to the device. The device behind a buffer may send it to
// the graphics card later (at its next draw on the main thread), so buffers may be filled on a
// loading thread.
#include <cstdint>
#include <vector>

namespace SceneGraph {

// Vertex formats of mesh buffers.
enum MeshVertexFormat
{
    VERTEX_PLAIN = 0,        // 32 bytes: position, normal, u, v
    VERTEX_BLEND3 = 1,       // 48 bytes: position, weights w0..w2, four bone index bytes, normal, u, v
    VERTEX_BLEND4 = 2,       // 52 bytes: position, weights w0..w3, four bone index bytes, normal, u, v
};
int meshVertexSize(int format);

class DeviceBuffer
{
public:
    DeviceBuffer(int count, int elementSize) : count(count), elementSize(elementSize) {}
    virtual ~DeviceBuffer() = default;
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    // Whatever the device keeps for the buffer (a GL name for the OpenGL device, 0 in memory).
    virtual unsigned getNativeHandle() const { return 0; }
    // The whole buffer (count × element size bytes), or null when it cannot be written.
    virtual void* lock() = 0;
    virtual void unlock() = 0;

    int getCount() const { return count; }
    int getElementSize() const { return elementSize; }
    int getByteSize() const { return count * elementSize; }

private:
    int count;
    int elementSize;
};

// Buffers whose contents live in memory until the device sends them. The device subclasses them;
// without a device (tests of the scene graph alone) they are plain memory.
class MeshVertexBuffer : public DeviceBuffer
{
public:
    MeshVertexBuffer(int format, int vertexSize, int count);
    int getVertexFormat() const { return format; }
    void* lock() override;
    void unlock() override;
    // Bumped by every unlock, so the device (and tests) can tell a rewrite.
    unsigned getVersion() const { return version; }
    const std::vector<uint8_t>& bytes() const { return data; }

private:
    int format;
    std::vector<uint8_t> data;
    unsigned version = 0;
};

class MeshIndexBuffer : public DeviceBuffer
{
public:
    MeshIndexBuffer(bool wide, int count);
    bool isWide() const { return getElementSize() == 4; }
    void* lock() override;
    void unlock() override;
    unsigned getVersion() const { return version; }
    const std::vector<uint8_t>& bytes() const { return data; }

private:
    std::vector<uint8_t> data;
    unsigned version = 0;
};

} // namespace SceneGraph
