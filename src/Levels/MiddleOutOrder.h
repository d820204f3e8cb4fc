#pragma once
// The order in which the statistics screen's texts create their letters: from the middle outwards,
// the left half right to left, then the right half left to right. With n letters and m = n / 2:
// m - 1, m - 2, ..., 0, then m, m + 1, ..., n - 1 (three letters: 0, 1, 2; five: 1, 0, 2, 3, 4).
#include <vector>

inline std::vector<int> middleOutOrder(int count)
{
    std::vector<int> order;
    if (count <= 0)
        return order;
    order.reserve(static_cast<std::size_t>(count));
    const int middle = count / 2;
    for (int i = middle - 1; i >= 0; --i)
        order.push_back(i);
    for (int i = middle; i < count; ++i)
        order.push_back(i);
    return order;
}
