#pragma once
// The depth order of a scene's draw list: the farthest object (greatest key, higher on the screen)
// is drawn first. An object's key is y + yBound; when both objects of a comparison have a yBound
// above 999 (background pieces) their keys are the tops of their rectangles instead. Because that
// rule holds only for pairs of background pieces, the comparison is no strict weak order once they
// mix with other objects, so each order is defined by its exact procedure: the scenes' bubble sort,
// and the snapshot's stable merge sort with DepthGreater (std::stable_sort would be undefined here).
#include <vector>

class GardenObject;

// The scenes' per-frame order: a bubble sort over adjacent pairs, each pass one shorter than the one
// before, swapping only when the later object's key (from the fields y and yBound) is strictly
// greater. Equal keys keep their order.
void SortByDepth(std::vector<GardenObject*>& list);

// True when a's key is greater than b's, with yBound read through GetYBound.
bool DepthGreater(GardenObject* a, GardenObject* b);

// A top-down merge sort (the first half is the front half, n / 2 rounded down) whose merge takes
// the later object first only when DepthGreater(later, earlier): equal keys keep their order.
void StableSortByDepthGreater(std::vector<GardenObject*>& list);
