#pragma once
// A cell of a path map by row and column; (-1, -1) is no cell.

struct CellIndex
{
    int row = -1;
    int column = -1;

    CellIndex() = default;
    CellIndex(int row, int column) : row(row), column(column) {}
    bool valid() const { return row >= 0 && column >= 0; }
    bool operator==(const CellIndex& other) const { return row == other.row && column == other.column; }
    bool operator!=(const CellIndex& other) const { return !(*this == other); }
    // Within one row and one column of the other cell (the cell itself included).
    bool touches(const CellIndex& other) const
    {
        return row - other.row >= -1 && row - other.row <= 1 && column - other.column >= -1 &&
               column - other.column <= 1;
    }
};
