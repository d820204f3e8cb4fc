#include "Render/GL/StreamBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace Render {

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
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        start = 0;
    }
    else if (start + bytes > capacity)
    {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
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

} // namespace Render
