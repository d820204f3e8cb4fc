/*
 * Loads three cursor pictures and draws whichever one current points at. The Set methods only move
 * that pointer and the flags, so changing the look costs no device work; Load comes first, because
 * it fills the textures they point at.
 */
#include "Core/Screens/Cursor.h"

#include "Render/Images/ImageScratch.h"
#include "Render/RenderDeviceInterface.h"

namespace Core {

IPoint cursorOffset;

namespace {

void loadAndUpload(Render::Texture& texture, const std::string& path)
{
    // Decoding and uploading share the scratch pixels: nothing else may decode in between.
    Render::ImageScratchLock lock = Render::lockImageScratch();
    texture.Load(path);
    texture.Upload(true);
}

} // namespace

Cursor::~Cursor()
{
    if (!Render::device)
        return;
    // Load never fills spareTexture, so the deviceTexture test skips it unless something else
    // uploaded it.
    for (Render::Texture* texture : {&normalTexture, &activeTexture, &pressedTexture, &spareTexture})
        if (texture->deviceTexture)
            texture->Release();
}

void Cursor::Load()
{
    loadAndUpload(normalTexture, "textures/cur_normal.png");
    loadAndUpload(activeTexture, "textures/cur_active.png");
    loadAndUpload(pressedTexture, "textures/cur_press.png");
    current = &normalTexture;
}

void Cursor::SetNormal()
{
    active = false;
    pressed = false;
    current = &normalTexture;
}

void Cursor::SetActive()
{
    active = true;
    pressed = false;
    current = &activeTexture;
}

void Cursor::SetPressed()
{
    pressed = true;
    current = &pressedTexture;
}

bool Cursor::IsHighlighted() { return current == &activeTexture || current == &pressedTexture; }

void Cursor::Draw(const IPoint& point)
{
    if (!current)
        return;
    current->Bind(0, 0);
    const int height = current->getBitmapRect().height;
    // Y grows upwards, so subtracting the height puts the picture's top at the point: with no
    // offset, a 32-high picture at (100, 200) is drawn from (100, 168).
    current->DrawAtPoint(point + cursorOffset + IPoint(0, -height));
}

} // namespace Core
