#pragma once
// A shuffle bag of the integers of a range: every value comes once per cycle, and a new cycle never
// starts with the value that ended the previous one. Draws come from the engine's random generator.
#include <vector>

class RandomBag
{
public:
    // Refills with min..max (max below min counts as min) in shuffled order; last, when not -1, is
    // kept away from the front.
    void Refill(int min, int max, int last);
    // The next value; a range that no longer holds the value refills the bag at once.
    int Draw(int min, int max);

private:
    int position = 0;
    std::vector<int> values;
};
