#pragma once
// One point of a found path. The walker stands at (x, y + height) when it reaches the point.

struct PathPoint
{
    int height = 0;
    int x = 0;
    int y = 0;
    // 0..7 (0 down, counter-clockwise on screen), -1 none.
    int direction = -1;
    // The fraction of the segment to the next point covered per second at speed factor 1.
    float rate = 0.0f;
    // The distance to the next point.
    float length = 0.0f;
};
