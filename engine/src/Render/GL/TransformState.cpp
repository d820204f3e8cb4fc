#include "Render/GL/TransformState.h"

namespace Render {

TransformState::TransformState()
{
    // The stacks that every frame uses start with room, so that early frames do not reallocate.
    stacks[0].reserve(32);   // world
    stacks[1].reserve(32);   // projection
    stacks[2].reserve(32);   // texture stage 0
}

math::Matrix4* TransformState::transformOf(int mode)
{
    if (mode == 1)
        return &world;
    if (mode == 2)
        return &projection;
    if (isTextureMode(mode))
        return &texture[mode - 3];
    return nullptr;
}

math::Matrix4* TransformState::current()
{
    return transformOf(matrixMode);
}

void TransformState::loadIdentity()
{
    load(math::Matrix4());
}

void TransformState::load(const math::Matrix4& m)
{
    if (math::Matrix4* transform = current())
        *transform = m;
}

void TransformState::multiply(const math::Matrix4& m)
{
    if (math::Matrix4* transform = current())
        *transform = m * *transform;
}

void TransformState::translate(const math::Vector3& t)
{
    math::Matrix4* transform = current();
    if (!transform)
        return;
    if (!isTextureMode(matrixMode))
    {
        *transform = math::Matrix4::translation(t) * *transform;
        return;
    }
    // Texture coordinates are 2-D: their translation lives in the third row.
    math::Matrix4 m;
    m(2, 0) = t.x;
    m(2, 1) = t.y;
    *transform = m;
}

void TransformState::scale(float x, float y, float z)
{
    multiply(math::Matrix4::scaling(x, y, z));
}

void TransformState::scaleUniform(float s)
{
    math::Matrix4* transform = current();
    if (!transform)
        return;
    if (!isTextureMode(matrixMode))
    {
        *transform = math::Matrix4::scaling(s, s, s) * *transform;
        return;
    }
    math::Matrix4 m = math::Matrix4::scaling(s, s, s);
    m(3, 3) = s;
    m(2, 0) = (*transform)(2, 0);
    m(2, 1) = (*transform)(2, 1);
    *transform = m;
}

void TransformState::push()
{
    if (const math::Matrix4* transform = current())
        stacks[matrixMode - 1].push_back(*transform);
}

void TransformState::pop()
{
    math::Matrix4* transform = current();
    if (!transform)
        return;
    std::vector<math::Matrix4>& stack = stacks[matrixMode - 1];
    if (stack.empty())
        return;
    *transform = stack.back();
    stack.pop_back();
}

int TransformState::depth(int mode) const
{
    return isValidMode(mode) ? int(stacks[mode - 1].size()) : 0;
}

math::Matrix4 orthoProjection(float width, float height, float nearZ, float farZ)
{
    math::Matrix4 m;
    m(0, 0) = 2.0f / width;
    m(1, 1) = 2.0f / height;
    m(2, 2) = 2.0f / (farZ - nearZ);
    m(3, 0) = -1.0f;
    m(3, 1) = -1.0f;
    m(3, 2) = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

} // namespace Render
