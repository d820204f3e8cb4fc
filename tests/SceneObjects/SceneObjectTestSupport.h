#pragma once
// Shared by the scene-object tests: a field over the level fixture, pictures written to the
// working folder, and "picture" nodes parsed from their text.
#include "Levels/ISpyField.h"
#include "Levels/LevelTestSupport.h"
#include "Support/TextureTestSupport.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// Pictures and parsed level nodes, for a test of any fixture.
class ScenePieces
{
protected:
    // A w x h picture at path whose alpha comes from alphaAt (x, y from the bottom-left).
    static void writePicture(const std::string& path, int w, int h,
                             const std::function<std::uint8_t(int, int)>& alphaAt = nullptr)
    {
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            std::filesystem::create_directories(path.substr(0, slash));
        texturetest::writePicture(path, w, h, [](int, int) { return 0x8080C0u; }, alphaAt);
    }
    // A node parsed from text; it lives as long as the test.
    rapidxml::xml_node<char>* node(const std::string& text)
    {
        documents.emplace_back();
        EXPECT_TRUE(documents.back().parse(text, "test node"));
        return documents.back().root();
    }
    // The level's textures from a "Resources" text (wrapped in a root).
    void loadTextures(ISpyField& field, const std::string& resources)
    {
        field.LoadLevelTextures(node("<level>" + resources + "</level>"));
    }

    std::list<Xml::ReadOnlyDocument> documents;
};

class SceneTest : public leveltest::LevelTest, protected ScenePieces
{
protected:
    void TearDown() override
    {
        gameInfo.setGlobalBool("load_atlas", false);
        field.reset();
        leveltest::LevelTest::TearDown();
    }

    void loadTextures(const std::string& resources) { ScenePieces::loadTextures(*field, resources); }
    // The angles of the z turns recorded since the last clear.
    std::vector<float> zTurns() const
    {
        std::vector<float> turns;
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "Rotate" && call.args.size() == 2 && call.args[0] == "0 0 1")
                turns.push_back(std::stof(call.args[1]));
        return turns;
    }

    std::unique_ptr<ISpyField> field = std::make_unique<ISpyField>();
};

} // namespace scenetest
