#pragma once
// A named dialogue tree of "DialogSettings.xml": its vertices sorted by numVertex. Starts and
// options address a vertex by its position in that order (equal to its number when the numbers run
// 0, 1, 2 ... without gaps).
#include <string>
#include <vector>

#include <rapidxml.hpp>

#include "Characters/DialogVertex.h"

struct DialogTree
{
    std::string name;
    std::vector<DialogVertex> vertices;

    // The vertex at that position, or null past either end.
    const DialogVertex* VertexAt(int position) const;

    // A tree element of the file: its "Vertex" children in document order, then sorted. Attributes
    // the file lacks are logged (file names the file) and read as empty text or 0.
    static DialogTree Read(const rapidxml::xml_node<char>& element, const std::string& file);
};
