#pragma once
// Pages of small static pictures packed side by side, so that consecutive draws of different
// pictures sample one texture and join into one GL draw. The device places a picture here the
// first time it is bound (its own texture stays, for the draws a page cannot serve) and maps a
// draw's texture coordinates into the picture's rectangle on the page.
//
// Every picture is surrounded by a texel of its own edge: a coordinate of 0 or 1 samples, under
// linear or point filtering, exactly what clamping to the edge of its own texture would.
// Main thread only: pages are written with the device's context current.
#include <cstdint>
#include <vector>

namespace Render {

// Where a picture lies on a page: its first texel (x, y, from the page's bottom-left) and size.
// page 0: nowhere.
struct AtlasSlot
{
    unsigned page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return page != 0; }
    // The page coordinate of the picture's own coordinate (u, v), 0..1 across the picture.
    float mapU(float u) const { return (float(x) + u * float(width)) * (1.0f / float(kPageSide)); }
    float mapV(float v) const { return (float(y) + v * float(height)) * (1.0f / float(kPageSide)); }

    static constexpr int kPageSide = 2048;
};

class PictureAtlas
{
public:
    // A picture larger than this on either side keeps its own texture.
    static constexpr int kLargestSide = 1024;
    static constexpr int kMaxPages = 4;

    PictureAtlas() = default;
    ~PictureAtlas() = default;
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    // Copies width × height BGRA pixels (rows bottom first) onto a page with room, making a page
    // when none has; an empty slot when the picture is too large or every page is full.
    AtlasSlot place(int width, int height, const std::uint8_t* bgra);
    // The slot's room may be given to another picture. A page left empty is deleted while another
    // page stands, and its name returned (who still points at it must let go; 0: none deleted): a
    // screen's pictures that filled a page give its memory back when the screen goes. The last
    // page stays, emptied and started afresh, so a screen that comes and goes does not make and
    // delete a page every time.
    unsigned release(const AtlasSlot& slot);
    // Grows with every write of a page's pixels (0 for a name that is no page): who copies a page's
    // pixels elsewhere learns when the copy is old. Counted across the atlas, so a page made later
    // under a deleted page's name never shows an old copy's version.
    unsigned version(unsigned page) const;
    bool isPage(unsigned name) const;
    int pageCount() const { return int(pages.size()); }
    // Bytes of device memory the pages hold.
    long long bytes() const;
    // Deletes the pages (the context stays); forget: the context went and took them.
    void destroy();
    void forget();

private:
    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    struct Page
    {
        unsigned name = 0;
        int pictures = 0;
        unsigned version = 0;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        std::vector<Rect> freed;   // rooms of released pictures, reused whole
        std::vector<Rect> taken;   // the room of every picture on the page
    };

    // A room of width × height (edges included) on the page, or false.
    static bool findRoom(Page& page, int width, int height, Rect& room);
    static bool roomOnShelves(Page& page, int width, int height, Rect& room);
    Page* makePage();
    // Deletes the page's texture and forgets it; its name.
    unsigned deletePage(Page& page);
    void logPages(const char* what) const;
    Page* pageNamed(unsigned name);
    const Page* pageNamed(unsigned name) const;
    void write(Page& page, const Rect& room, int width, int height, const std::uint8_t* bgra);

    std::vector<Page> pages;
    unsigned writes = 0;
};

} // namespace Render
