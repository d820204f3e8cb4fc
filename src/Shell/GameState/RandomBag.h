#pragma once
// A shuffle bag of the integers of a range: every value comes once per cycle, and a new cycle never
// starts with the value that ended the previous one. Draws come from the engine's random generator.
//
// A bag holds at most kMostValues values. A wider range (a script may ask for the whole int range)
// is not filled: each draw is then a value of the range at random, repeats possible.
#include <vector>

class RandomBag
{
public:
    static constexpr long long kMostValues = 65536;
    // True when min ... max (max below min counts as min) has more values than a bag holds.
    static bool isTooWide(int min, int max);

    // Refills with min..max (max below min counts as min) in shuffled order; last, when not -1, is
    // kept away from the front. A range that is too wide leaves the bag empty.
    void Refill(int min, int max, int last);
    // The next value; a range that no longer holds the value refills the bag at once.
    int Draw(int min, int max);

    // True the first time it is asked for a bag that was used with a range too wide for it.
    bool firstTooWide() { return isTooWideSeen ? false : (isTooWideSeen = true); }

private:
    // A value of min ... max at random, drawn from three of the generator's 15-bit values.
    static int drawFromRange(int min, int max);

    int position = 0;
    std::vector<int> values;
    bool isTooWideSeen = false;
};
