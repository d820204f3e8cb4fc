#pragma once
// Bookkeeping every device backend shares: which texture kind is bound, and unbinding it.

namespace Render {

// Unbinds the first bound texture of the three kinds (2-D, volume, cube): its "bound" flag is
// cleared and its slot emptied. Only one kind is bound at a time.
template <class Texture2D, class Volume, class Cube>
void unbindCurrentTexture(Texture2D*& texture, Volume*& volume, Cube*& cube)
{
    if (texture)
    {
        texture->bound = false;
        texture = nullptr;
    }
    else if (volume)
    {
        volume->bound = false;
        volume = nullptr;
    }
    else if (cube)
    {
        cube->bound = false;
        cube = nullptr;
    }
}

} // namespace Render
