/*
 * Orders draw lists from the greatest depth key to the smallest, by two procedures that share one
 * pair comparison. SortByDepth swaps neighbours in place and reads the yBound field.
 * StableSortByDepthGreater merges through a scratch buffer and asks GetYBound by way of
 * DepthGreater. Neither owns or dereferences beyond the listed objects, which must not be null.
 */
#include "Estate/DepthSort.h"

#include "Estate/GardenObject.h"

namespace {

constexpr float kBackgroundBound = 999.0f;

float rectangleTop(GardenObject* object)
{
    const IRect r = object->GetRect();
    return static_cast<float>(r.y) + static_cast<float>(r.height);
}

// The keys of a pair: rectangle tops for two background pieces, else y + bound.
bool laterIsGreater(GardenObject* earlier, float earlierBound, GardenObject* later, float laterBound)
{
    // Both bounds must exceed 999; a mixed pair falls through to the sums, so y 100 with bound 50
    // (150) goes behind y 200 with bound 0 (200).
    if (earlierBound > kBackgroundBound && laterBound > kBackgroundBound)
        return rectangleTop(later) > rectangleTop(earlier);
    return later->y + laterBound > earlier->y + earlierBound;
}

void mergeSort(std::vector<GardenObject*>& list, std::vector<GardenObject*>& scratch, std::size_t begin,
               std::size_t end)
{
    if (end - begin < 2)
        return;
    const std::size_t middle = begin + (end - begin) / 2;
    mergeSort(list, scratch, begin, middle);
    mergeSort(list, scratch, middle, end);
    std::size_t left = begin;
    std::size_t right = middle;
    std::size_t out = begin;
    // Taking the left element on a tie is what keeps the sort stable.
    while (left < middle && right < end)
        scratch[out++] = DepthGreater(list[right], list[left]) ? list[right++] : list[left++];
    while (left < middle)
        scratch[out++] = list[left++];
    while (right < end)
        scratch[out++] = list[right++];
    for (std::size_t i = begin; i < end; ++i)
        list[i] = scratch[i];
}

} // namespace

void SortByDepth(std::vector<GardenObject*>& list)
{
    // With three objects k runs 2, 1; with none or one the loop ends at once, so l + 1 stays in
    // range.
    for (std::size_t k = list.size(); k-- > 1;)
        for (std::size_t l = 0; l < k; ++l) {
            GardenObject* a = list[l];
            GardenObject* b = list[l + 1];
            if (laterIsGreater(a, a->yBound, b, b->yBound)) {
                list[l] = b;
                list[l + 1] = a;
            }
        }
}

// The arguments are crossed because laterIsGreater asks about its second object.
bool DepthGreater(GardenObject* a, GardenObject* b) { return laterIsGreater(b, b->GetYBound(), a, a->GetYBound()); }

void StableSortByDepthGreater(std::vector<GardenObject*>& list)
{
    std::vector<GardenObject*> scratch(list.size());
    mergeSort(list, scratch, 0, list.size());
}
