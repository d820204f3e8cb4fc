#include "Render/GL/StreamBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace Render {

namespace {

constexpr GLuint64 kStreamFenceWaitNs = 1000000000ull;

// Waits for the fence and deletes it; true when it signalled (or there was none).
bool waitAndDelete(void*& fence)
{
    if (!fence)
        return true;
    auto* sync = static_cast<GLsync>(fence);
    const GLenum result = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kStreamFenceWaitNs);
    glDeleteSync(sync);
    fence = nullptr;
    return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
}

void deleteFence(void*& fence)
{
    if (fence)
        glDeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
}

} // namespace

bool StreamBuffer::create(std::size_t bytes)
{
    destroy();
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    capacity = bytes;
    offset = 0;
    return glGetError() == GL_NO_ERROR;
}

void StreamBuffer::destroy()
{
    deleteFence(firstHalfRead);
    deleteFence(lastPassRead);
    secondHalfFree = true;
    if (buffer)
        glDeleteBuffers(1, &buffer);
    buffer = 0;
    capacity = 0;
    offset = 0;
}

int StreamBuffer::write(const void* data, std::size_t bytes, std::size_t stride)
{
    return write(bytes, stride, [data, bytes](void* target) { std::memcpy(target, data, bytes); });
}

int StreamBuffer::write(std::size_t bytes, std::size_t stride, const std::function<void(void*)>& fill)
{
    if (!buffer || bytes == 0 || stride == 0)
        return -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Draws address vertices by index, so each write starts on a multiple of its stride.
    std::size_t start = (offset + stride - 1) / stride * stride;
    if (bytes > capacity)
    {
        capacity = bytes * 2;
        orphan();
        start = 0;
    }
    else if (start + bytes > capacity)
    {
        wrap();
        start = 0;
    }
    if (!ready(start, bytes))
    {
        orphan();
        start = 0;
    }
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(start), GLsizeiptr(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                                        GL_MAP_UNSYNCHRONIZED_BIT);
    if (!target)
        return -1;
    fill(target);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    offset = start + bytes;
    return int(start / stride);
}

void StreamBuffer::wrap()
{
    deleteFence(lastPassRead);
    lastPassRead = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    secondHalfFree = false;
    if (!firstHalfRead)
        // No write of the last pass began in its second half: wait for all of it.
        firstHalfRead = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!waitAndDelete(firstHalfRead))
        orphan();
}

bool StreamBuffer::ready(std::size_t start, std::size_t bytes)
{
    const std::size_t half = capacity / 2;
    if (start >= half && !firstHalfRead)
        // Every draw reading this pass's first half has been issued.
        firstHalfRead = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (start + bytes > half && !secondHalfFree)
    {
        secondHalfFree = true;
        if (!waitAndDelete(lastPassRead))
            return false;
    }
    return true;
}

void StreamBuffer::orphan()
{
    // Fresh memory: no earlier draw reads it, so no fence is needed until the next wrap.
    deleteFence(firstHalfRead);
    deleteFence(lastPassRead);
    secondHalfFree = true;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
}

} // namespace Render
