/*
 * Packs pictures into square texture pages, each divided into horizontal shelves filled from left
 * to right. Placing a picture looks for room page by page, first among rooms given back and then
 * on the shelves, and uploads the pixels with a one-texel border. Rooms are recorded with that
 * border while the slot handed out leaves it off, and release relies on this offset of one to find
 * the room again. Page pointers and references point into a vector, so they hold only until a page
 * is added or deleted.
 */
#include "Render/GL/PictureAtlas.h"

#include "Core/Util/Log.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Render {

namespace {

constexpr int kSide = AtlasSlot::kPageSide;
// Shelves are made in heights of whole steps, so that pictures of nearly one height share one.
constexpr int kShelfStep = 8;
// Pages are written through a unit that no stage uses (as every upload).
constexpr GLenum kUploadUnit = GL_TEXTURE15;

int roundedShelfHeight(int height)
{
    // Rounds up to the next multiple of 8: a picture 32 high takes 34 rows with its edges, and (34
    // + 7) / 8 * 8 gives 40.
    return (height + kShelfStep - 1) / kShelfStep * kShelfStep;
}

// The picture with a texel of its own edge on every side: (width + 2) × (height + 2).
std::vector<std::uint8_t> withEdges(int width, int height, const std::uint8_t* bgra)
{
    const int outWidth = width + 2;
    std::vector<std::uint8_t> out(std::size_t(outWidth) * std::size_t(height + 2) * 4);
    // Rows -1 and height are clamped to the first and last row, so those are copied twice and the
    // corners repeat the corner texels; a 3 × 2 picture comes out as 5 × 4.
    for (int y = -1; y <= height; ++y)
    {
        const int from = std::clamp(y, 0, height - 1);
        const std::uint8_t* row = bgra + std::size_t(from) * std::size_t(width) * 4;
        std::uint8_t* to = out.data() + std::size_t(y + 1) * std::size_t(outWidth) * 4;
        std::memcpy(to, row, 4);
        std::memcpy(to + 4, row, std::size_t(width) * 4);
        std::memcpy(to + std::size_t(width + 1) * 4, row + std::size_t(width - 1) * 4, 4);
    }
    return out;
}

} // namespace

AtlasSlot PictureAtlas::place(int width, int height, const std::uint8_t* bgra)
{
    if (!bgra || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return {};
    Rect room;
    Page* chosen = nullptr;
    for (Page& page : pages)
        if (findRoom(page, width + 2, height + 2, room))
        {
            chosen = &page;
            break;
        }
    if (!chosen && int(pages.size()) < kMaxPages)
    {
        chosen = makePage();
        if (chosen && !findRoom(*chosen, width + 2, height + 2, room))
            chosen = nullptr;
    }
    if (!chosen)
        return {};
    write(*chosen, room, width, height, bgra);
    ++chosen->pictures;
    chosen->taken.push_back(room);
    return AtlasSlot{chosen->name, room.x + 1, room.y + 1, width, height};
}

bool PictureAtlas::findRoom(Page& page, int width, int height, Rect& room)
{
    // The smallest freed room that holds it, else the shelves.
    auto best = page.freed.end();
    for (auto it = page.freed.begin(); it != page.freed.end(); ++it)
        if (it->width >= width && it->height >= height &&
            (best == page.freed.end() || it->width * it->height < best->width * best->height))
            best = it;
    if (best != page.freed.end())
    {
        // The room keeps its full size even when the picture is smaller, so releasing it later
        // gives back the whole rectangle.
        room = *best;
        page.freed.erase(best);
        return true;
    }
    return roomOnShelves(page, width, height, room);
}

bool PictureAtlas::roomOnShelves(Page& page, int width, int height, Rect& room)
{
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves)
        if (shelf.height >= height && shelf.nextX + width <= kSide && (!best || shelf.height < best->height))
            best = &shelf;
    // A picture needing 34 rows gets a shelf height of 40; an open shelf of 88 is then passed
    // over, being more than 80, if 40 rows are still unused on the page.
    const int shelfHeight = std::min(roundedShelfHeight(height), kSide);
    // A shelf much taller than the picture is kept for taller ones while a new shelf fits.
    if (best && best->height > 2 * shelfHeight && page.nextShelfY + shelfHeight <= kSide)
        best = nullptr;
    if (!best)
    {
        if (page.nextShelfY + shelfHeight > kSide)
            return false;
        page.shelves.push_back(Shelf{page.nextShelfY, shelfHeight, 0});
        page.nextShelfY += shelfHeight;
        best = &page.shelves.back();
    }
    room = Rect{best->nextX, best->y, width, height};
    best->nextX += width;
    return true;
}

PictureAtlas::Page* PictureAtlas::makePage()
{
    Page page;
    glGenTextures(1, &page.name);
    glActiveTexture(kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, page.name);
    // Errors left by earlier calls are drained, so that the check below speaks only of this page.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // With a single level the texture is complete without mipmaps, whichever minifying filter is
    // set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        logError("Picture atlas", "A page could not be made (GL error " + std::to_string(int(error)) +
                                      "); pictures keep their own textures");
        glDeleteTextures(1, &page.name);
        return nullptr;
    }
    pages.push_back(std::move(page));
    logPages("made");
    return &pages.back();
}

void PictureAtlas::write(Page& page, const Rect& room, int width, int height, const std::uint8_t* bgra)
{
    const std::vector<std::uint8_t> padded = withEdges(width, height, bgra);
    glActiveTexture(kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, page.name);
    // The padded rows are tightly packed four-byte pixels; an unpack state left by another upload
    // would shear them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, room.x, room.y, width + 2, height + 2, GL_BGRA, GL_UNSIGNED_BYTE,
                    padded.data());
    // The first write gets 1, which keeps it apart from the 0 that version returns for an unknown
    // name.
    page.version = ++writes;
}

unsigned PictureAtlas::release(const AtlasSlot& slot)
{
    Page* page = pageNamed(slot.page);
    if (!page)
        return 0;
    // A slot released a second time finds no room here and changes nothing, provided the room has
    // not gone to another picture meanwhile.
    const auto room = std::find_if(page->taken.begin(), page->taken.end(), [&](const Rect& r) {
        return r.x + 1 == slot.x && r.y + 1 == slot.y;
    });
    if (room == page->taken.end())
        return 0;
    page->freed.push_back(*room);
    page->taken.erase(room);
    if (--page->pictures > 0)
        return 0;
    if (pages.size() > 1)
        return deletePage(*page);
    // No picture is left, so the shelves start again from the bottom. The freed rooms must go too:
    // kept, they would overlap rooms cut from the new shelves.
    page->shelves.clear();
    page->freed.clear();
    page->nextShelfY = 0;
    return 0;
}

unsigned PictureAtlas::deletePage(Page& page)
{
    // The name is read first because erasing destroys or overwrites the element page refers to.
    const unsigned name = page.name;
    glDeleteTextures(1, &page.name);
    pages.erase(pages.begin() + (&page - pages.data()));
    logPages("deleted");
    return name;
}

unsigned PictureAtlas::version(unsigned name) const
{
    const Page* page = pageNamed(name);
    return page ? page->version : 0;
}

bool PictureAtlas::isPage(unsigned name) const
{
    return name != 0 && pageNamed(name) != nullptr;
}

long long PictureAtlas::bytes() const
{
    return (long long)pages.size() * kSide * kSide * 4;
}

void PictureAtlas::destroy()
{
    for (Page& page : pages)
        glDeleteTextures(1, &page.name);
    pages.clear();
}

void PictureAtlas::forget()
{
    // Names are not deleted here: in a new context the same numbers could belong to other
    // textures.
    pages.clear();
}

void PictureAtlas::logPages(const char* what) const
{
    // Pages are made and deleted seldom (a screen of many pictures); the line says where texture
    // memory went in 16 MiB steps.
    logMessage(std::string("Picture atlas: a page ") + what + ", " + std::to_string(pages.size()) +
                          " held (" + std::to_string(bytes() / (1024 * 1024)) + " MiB)");
}

PictureAtlas::Page* PictureAtlas::pageNamed(unsigned name)
{
    for (Page& page : pages)
        if (page.name == name)
            return &page;
    return nullptr;
}

const PictureAtlas::Page* PictureAtlas::pageNamed(unsigned name) const
{
    for (const Page& page : pages)
        if (page.name == name)
            return &page;
    return nullptr;
}

} // namespace Render
