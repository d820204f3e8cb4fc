#pragma once
// One cell of a path map: a point of the scene and what a character may do there.

struct PathCell
{
    // The cell's point in scene units (origin bottom-left, y up).
    int x = 0;
    int y = 0;
    // The cell may be walked on.
    bool transparent = false;
    // A character on the cell stands at (x, y + height).
    int height = 0;
    // Only in a search's working copy: the cost from the start cell.
    float cost = 10000.0f;
    // 0 every character but person 3, 4 every character, 1..3 only that person.
    int numPerson = 0;
    // The footstep-sound variant.
    int numSound = 0;
    // Only in a search's working copy: the search expanded the cell.
    bool reached = false;
    // A filler cell: searches step over it and never stop on it.
    bool notUse = false;
};
