/*
 * Provides two equally large pixel areas shared by the whole process, and the mutex that guards
 * their contents. Every accessor calls ensureAllocated, so the first use allocates unless
 * setScratchBuffers has already supplied memory. The atomics cover only the pointers and the size;
 * whoever reads or writes pixels must hold scratchMutex.
 */
#include "Render/Images/ImageScratch.h"

#include "Platform/PixelArea.h"

#include <atomic>

namespace Render {

namespace {

struct ScratchAreas
{
    std::atomic<std::uint8_t*> image{nullptr};
    std::atomic<std::uint8_t*> second{nullptr};
    std::atomic<std::size_t> size{0};
    std::once_flag allocated;
};

ScratchAreas& areas()
{
    static ScratchAreas instance;
    return instance;
}

// Runs once, unless the application pointed the areas somewhere before the first use.
void ensureAllocated()
{
    ScratchAreas& a = areas();
    // Threads arriving during the first call wait here until the areas are set.
    std::call_once(a.allocated, [&a] {
        if (a.image.load() != nullptr)
            return;
        // Never freed: the areas live as long as the process, like the application's own.
        std::uint8_t* image = Platform::mapPixelArea(kImageScratchSize);
        std::uint8_t* second = Platform::mapPixelArea(kImageScratchSize);
        // Zero-filled heap memory stands in for each area that could not be mapped.
        if (!image)
            image = new std::uint8_t[kImageScratchSize]();
        if (!second)
            second = new std::uint8_t[kImageScratchSize]();
        a.size = kImageScratchSize;
        a.second = second;
        // Stored last because a non-null image is what marks the areas as supplied;
        // setScratchBuffers keeps the same order.
        a.image = image;
    });
}

} // namespace

std::uint8_t* scratchImage()
{
    ensureAllocated();
    return areas().image.load();
}

std::uint8_t* scratchSecond()
{
    ensureAllocated();
    return areas().second.load();
}

std::size_t scratchSize()
{
    ensureAllocated();
    return areas().size.load();
}

// Both buffers must hold size bytes and stay valid while in use. They are neither copied nor freed
// here, and the areas they replace are not released.
void setScratchBuffers(std::uint8_t* image, std::uint8_t* second, std::size_t size)
{
    std::lock_guard<std::recursive_mutex> guard(scratchMutex());
    ScratchAreas& a = areas();
    a.size = size;
    a.second = second;
    a.image = image;
}

// Recursive, so a thread that already holds the lock can enter code that locks again, such as
// setScratchBuffers.
std::recursive_mutex& scratchMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace Render
