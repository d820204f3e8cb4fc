/*
 * Builds a dialogue tree from one parsed XML element. DialogTree::Read hands each vertex element
 * to a TreeReader, which reads the options and terms nested inside it, and then sorts the
 * vertices; that final order is what VertexAt counts in. Reading is lenient: a missing or
 * malformed attribute becomes empty text, 0 or false, and some missing ones are logged as well.
 */
#include "Characters/DialogTree.h"

#include <algorithm>
#include <cstdio>

#include "Core/Util/Log.h"

namespace {

using TreeElement = rapidxml::xml_node<char>;

const rapidxml::xml_attribute<char>* treeAttribute(const TreeElement& element, const char* name)
{
    return element.first_attribute(name);
}

// Copies the value by its length, so the text no longer depends on the document's buffer. A
// missing and an empty attribute both give "" here; only require tells them apart.
std::string treeText(const TreeElement& element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = treeAttribute(element, name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// C's "%d": text that does not start with a number gives 0.
int treeInt(const TreeElement& element, const char* name)
{
    int value = 0;
    if (std::sscanf(treeText(element, name).c_str(), "%d", &value) != 1)
        value = 0;
    return value;
}

// Only exactly "true" is true ("True" and "1" are not).
bool treeBool(const TreeElement& element, const char* name) { return treeText(element, name) == "true"; }

template <class Visit>
void eachTreeChild(const TreeElement& parent, const char* name, Visit visit)
{
    for (const TreeElement* child = parent.first_node(name); child; child = child->next_sibling(name))
        if (child->type() == rapidxml::node_element)
            visit(*child);
}

class TreeReader
{
public:
    TreeReader(std::string file, std::string tree) : file(std::move(file)), tree(std::move(tree)) {}

    // Notes an attribute the element lacks; the reader goes on with "" or 0.
    void require(const TreeElement& element, const char* attribute, const char* what, const char* readsAs = "empty")
    {
        if (!treeAttribute(element, attribute))
            logError("Dialogue trees", file + ": " + what + " of the tree \"" + tree + "\" has no \"" + attribute +
                                           "\"; it reads as " + readsAs);
    }

    DialogOption option(const TreeElement& element)
    {
        DialogOption option;
        // num and weight are read without require, so a missing one becomes 0 with no log line.
        option.num = treeInt(element, "num");
        option.weight = treeInt(element, "weight");
        option.nameTree = treeText(element, "nameTree");
        eachTreeChild(element, "Term", [&](const TreeElement& termElement) {
            require(termElement, "nameObject", "a term");
            DialogTerm term{treeText(termElement, "nameObject"), treeBool(termElement, "isExist")};
            // emplace leaves an existing entry alone; plain assignment would let the last term on
            // a kind win.
            option.terms.emplace(term.nameObject, term);
        });
        return option;
    }

    DialogVertex vertex(const TreeElement& element)
    {
        require(element, "numVertex", "a vertex", "0");
        require(element, "textId", "a vertex");
        DialogVertex vertex;
        vertex.numVertex = treeInt(element, "numVertex");
        vertex.textId = treeText(element, "textId");
        vertex.lastPhrase = treeBool(element, "lastPhrase");
        eachTreeChild(element, "OtherVertex", [&](const TreeElement& optionElement) {
            vertex.options.push_back(option(optionElement));
        });
        return vertex;
    }

private:
    std::string file;
    std::string tree;
};

} // namespace

// position counts places in the sorted list, not numVertex: with vertices numbered 0, 2 and 5,
// position 1 gives the one numbered 2. The pointer aims into the vector and holds while vertices
// is unchanged.
const DialogVertex* DialogTree::VertexAt(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= vertices.size())
        return nullptr;
    return &vertices[static_cast<std::size_t>(position)];
}

DialogTree DialogTree::Read(const rapidxml::xml_node<char>& element, const std::string& file)
{
    DialogTree tree;
    tree.name = treeText(element, "name");
    TreeReader reader(file, tree.name);
    reader.require(element, "name", "a tree element");
    eachTreeChild(element, "Vertex", [&](const TreeElement& vertexElement) {
        tree.vertices.push_back(reader.vertex(vertexElement));
    });
    // Stable, so vertices with equal numbers, such as several that lack numVertex and read as 0,
    // keep their document order.
    std::stable_sort(tree.vertices.begin(), tree.vertices.end(),
                     [](const DialogVertex& a, const DialogVertex& b) { return a.numVertex < b.numVertex; });
    return tree;
}
