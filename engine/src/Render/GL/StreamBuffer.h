#pragma once
// A vertex buffer that draws stream through: each write lands after the previous one, mapped
// without waiting for the GPU; when the buffer is full writing starts again at the front.
//
// The front is reused, not orphaned: orphaning a buffer of megabytes costs llvmpipe a fresh
// allocation, and a scene that streams a few hundred kilobytes a frame stalled every few dozen
// frames on it. Two fences keep the reuse safe: one set when a pass's writes reach the second half
// (every draw reading the first half is issued by then), waited for when the next pass starts at the
// front; one set at the wrap, waited for before the next pass writes into the second half. Both are
// long signalled in a normal run. Should a fence not signal in time, the buffer is orphaned as before.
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
    // Makes [start, start + bytes) free of draws still to read it; false when it could not.
    bool ready(std::size_t start, std::size_t bytes);
    void wrap();
    void orphan();

    unsigned buffer = 0;
    std::size_t capacity = 0;
    std::size_t offset = 0;
    // GLsync handles: the draws of the last pass's first half, and of the whole last pass.
    void* firstHalfRead = nullptr;
    void* lastPassRead = nullptr;
    // This pass has waited for lastPassRead (the second half is free).
    bool secondHalfFree = true;
};

} // namespace Render
