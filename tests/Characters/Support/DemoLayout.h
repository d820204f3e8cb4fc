#pragma once
// The demo data's layout as a player sees it: the shop's bottom panels in the estate (their places
// from "Shop_Settings.xml", their sizes from their pictures), the scenes' objects and the room a
// standing figure takes. Read straight from the demo's files (QD_TEST_DATA_DIR) with plain text
// matching, as the demo-data tests do.
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace demolayout {

inline std::string text(const std::string& name)
{
    std::ifstream in(std::filesystem::path(QD_TEST_DATA_DIR) / name, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

// Scene units, y up, edges of x0 and y0 included and x1 and y1 not.
struct Box
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    std::string describe() const
    {
        return "(" + std::to_string(x0) + ".." + std::to_string(x1) + " x " + std::to_string(y0) + ".." +
               std::to_string(y1) + ")";
    }
};

// A PNG's width and height from its header; nothing when the file is not a PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::string& relativePath)
{
    const std::string bytes = text(relativePath);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return std::nullopt;
    const auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return std::make_pair(number(16), number(20));
}

inline std::string attribute(const std::string& element, const std::string& name)
{
    std::smatch found;
    if (std::regex_search(element, found, std::regex("\\b" + name + "=\"([^\"]*)\"")))
        return found[1];
    return std::string();
}

// The file of a texture id of the shop's resources (its group's base path and its own path).
inline std::string shopTexturePath(const std::string& id)
{
    const std::string resources = text("resources/shop.xml");
    const std::size_t at = resources.find("<texture id=\"" + id + "\"");
    if (at == std::string::npos)
        return std::string();
    const std::size_t group = resources.rfind("basePath=\"", at);
    const std::string base = attribute(resources.substr(group, resources.find('>', group) - group), "basePath");
    return base + attribute(resources.substr(at, resources.find('>', at) - at), "path");
}

// The rectangles of a panel of "Shop_Settings.xml" at rest in the screen (its path's first key),
// one per picture drawn on every display.
inline std::vector<Box> panelBoxes(const std::string& panel)
{
    const std::string settings = text("Shop_Settings.xml");
    const std::size_t start = settings.find("<" + panel + " ");
    const std::size_t end = settings.find("</" + panel + ">", start);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    const std::string section = settings.substr(start, end - start);
    std::smatch key;
    if (!std::regex_search(section, key, std::regex("<key time=\"0\"[^>]*>")))
        return {};
    const int x = std::stoi(attribute(key.str(), "x"));
    const int y = std::stoi(attribute(key.str(), "y"));
    std::vector<Box> boxes;
    const std::regex picture("<Texture [^>]*>");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), picture); it != std::sregex_iterator(); ++it) {
        const std::string element = it->str();
        if (attribute(element, "drawOnlyIfWideScreen") == "true")
            continue;
        const auto size = pngSize(shopTexturePath(attribute(element, "texture")));
        if (!size)
            continue;
        const int left = x + std::stoi(attribute(element, "x"));
        const int bottom = y + std::stoi(attribute(element, "y"));
        boxes.push_back({left, bottom, left + size->first, bottom + size->second});
    }
    return boxes;
}

// The panels over the bottom of the hall and the garden while the player looks at the estate: the
// estate row's panel and the corner panels with their buttons.
inline std::vector<Box> estatePanels()
{
    std::vector<Box> boxes;
    for (const char* panel : {"ShopPanel", "ShopPanelLeft", "ShopPanelRight", "ShopPanelRight2"}) {
        const std::vector<Box> found = panelBoxes(panel);
        boxes.insert(boxes.end(), found.begin(), found.end());
    }
    return boxes;
}

// The panels over the bottom of the scenes while the player redecorates: the design row's panel with
// its scroll arrows' tabs, and the corner panels.
inline std::vector<Box> designPanels()
{
    std::vector<Box> boxes;
    for (const char* panel : {"designPanel", "ShopPanelLeft", "ShopPanelRight"}) {
        const std::vector<Box> found = panelBoxes(panel);
        boxes.insert(boxes.end(), found.begin(), found.end());
    }
    return boxes;
}

// The panels of both rows: whatever either covers hides a figure in one of them.
inline std::vector<Box> allBottomPanels()
{
    std::vector<Box> boxes = estatePanels();
    const std::vector<Box> design = designPanels();
    boxes.insert(boxes.end(), design.begin(), design.end());
    return boxes;
}

// What a standing figure covers, from its feet: the butler's placeholder figure is some 48 units wide
// and 110 high, the dog 48 wide and 30 high.
inline Box butlerFigure(int x, int y) { return {x - 24, y, x + 24, y + 110}; }
inline Box dogFigure(int x, int y) { return {x - 24, y, x + 24, y + 30}; }

// The first panel a box overlaps, described; empty when none.
inline std::string panelOver(const Box& figure, const std::vector<Box>& panels)
{
    for (const Box& panel : panels)
        if (panel.overlaps(figure))
            return panel.describe();
    return std::string();
}

struct SceneObject
{
    std::string name;
    int x = 0, y = 0, yBound = 0;
    std::string picture;
    std::string aura;
    std::string type;
};

// The objects of a scene file ("Hall_Purchases.xml", "Garden_Purchases.xml") by name.
inline std::vector<SceneObject> sceneObjects(const std::string& file)
{
    const std::string scene = text(file);
    std::vector<SceneObject> objects;
    const std::regex element("<Object name=\"[^\"]+\" type=[^>]*>");
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string e = it->str();
        objects.push_back({attribute(e, "name"), std::stoi(attribute(e, "x")), std::stoi(attribute(e, "y")),
                           std::stoi(attribute(e, "yBound")), attribute(e, "texID"), attribute(e, "texAuraID"),
                           attribute(e, "type")});
    }
    return objects;
}

inline std::optional<SceneObject> sceneObject(const std::vector<SceneObject>& objects, const std::string& name)
{
    for (const SceneObject& object : objects)
        if (object.name == name)
            return object;
    return std::nullopt;
}

// The rectangle an object's own picture covers: its "texID" or else its "texAuraID", a file path or
// an id named after its file in the scene's picture folder (estate/<folder>/); nothing when neither
// is a picture. A tree grows from x: its trunk stands centred there and its crown (90 wide) sways
// over the trunk's top, 120 above y at most (tools/demo/make-path-maps reads it the same way).
inline std::optional<Box> pictureBox(const SceneObject& object, const std::string& folder)
{
    if (object.type == "Tree")
        return Box{object.x - 45, object.y, object.x + 45, object.y + 120};
    for (const std::string& name : {object.picture, object.aura}) {
        if (name.empty())
            continue;
        const bool isPath = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        const auto size = pngSize(isPath ? name : "estate/" + folder + "/" + name + ".png");
        if (size)
            return Box{object.x, object.y, object.x + size->first, object.y + size->second};
    }
    return std::nullopt;
}

// The names of the objects each purchase of a scene file shows before it is bought (its first look).
inline std::vector<std::string> firstLooks(const std::string& file)
{
    const std::string scene = text(file);
    std::vector<std::string> names;
    const std::regex purchase("<Purchase [^>]*>\\s*<Specimen\\s*(/>|>([\\s\\S]*?)</Specimen>)");
    const std::regex object("<Object name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), purchase); it != std::sregex_iterator(); ++it) {
        const std::string look = (*it)[2];
        for (auto o = std::sregex_iterator(look.begin(), look.end(), object); o != std::sregex_iterator(); ++o)
            names.push_back((*o)[1]);
    }
    return names;
}

} // namespace demolayout
