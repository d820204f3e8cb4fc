#pragma once

#include <cstdint>

// The vertex of all 2-D drawing: 24 bytes, position, packed ARGB colour, texture coordinates.
struct Vertex2D {
    float x;
    float y;
    float z;
    uint32_t color;  // 0xAARRGGBB
    float u;
    float v;

    Vertex2D() : x(0.0f), y(0.0f), z(0.0f), color(0xFFFFFFFFu), u(0.0f), v(0.0f) {}
    Vertex2D(float x_, float y_, float z_, uint32_t color_, float u_, float v_)
        : x(x_), y(y_), z(z_), color(color_), u(u_), v(v_) {}
};

static_assert(sizeof(Vertex2D) == 24, "Vertex2D must match the device vertex layout");
