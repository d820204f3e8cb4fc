#pragma once
// A vertex buffer that draws stream through: each write lands after the previous one, mapped
// without waiting for the GPU; when the buffer is full it is orphaned (the driver hands out fresh
// memory while draws still read the old) and writing starts again at the front.
#include <cstddef>
#include <functional>

namespace Render {

class StreamBuffer
{
public:
    bool create(std::size_t bytes);
    void destroy();
    unsigned name() const { return buffer; }
    // Copies the vertices into the buffer (bound as the array buffer afterwards) and returns the
    // index of the first one for drawing with that stride; -1 on failure.
    int write(const void* data, std::size_t bytes, std::size_t stride);
    // The same, with fill writing the bytes straight into the mapped buffer.
    int write(std::size_t bytes, std::size_t stride, const std::function<void(void*)>& fill);

private:
    unsigned buffer = 0;
    std::size_t capacity = 0;
    std::size_t offset = 0;
};

} // namespace Render
