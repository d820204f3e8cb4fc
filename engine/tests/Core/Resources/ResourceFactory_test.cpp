// The resource factory: which texture kind a path gives, and elements without a path.
#include "Core/Resources/ResourceFactory.h"
#include "Support/FileTestSupport.h"
#include "Render/CombinedTexture.h"
#include "Render/Texture.h"
#include "Support/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <rapidxml.hpp>

#include <memory>
#include <string>

namespace {

// Hands out textures of its own kind: the element slot must use the path slot.
class MarkingFactory : public ResourceFactory
{
public:
    // Overriding one overload hides the others of the base class; the using declaration below
    // keeps the element overload callable. The caller owns the returned texture.
    Render::Texture* CreateTexture(const std::string& path) override
    {
        Render::Texture* texture = ResourceFactory::CreateTexture(path);
        texture->id = "made by the subclass";
        return texture;
    }
    using ResourceFactory::CreateTexture;
};

// The text is taken by value because rapidxml parses in place: it writes into the buffer, and the
// nodes point into it, so the buffer has to outlive the document.
std::unique_ptr<Render::Texture> fromElement(ResourceFactory& factory, std::string xml)
{
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    return std::unique_ptr<Render::Texture>(factory.CreateTexture(document.first_node()));
}

TEST(ResourceFactoryTest, TextureKindAndElementSlot)
{
    filetest::TempWorkingFolder folder;
    texturetest::writeSolidPicture("pics/tree.png", 4, 4, 0x00FF00);
    // This sibling "tree!a.png" is what turns "tree.png" into a CombinedTexture; "rock.png" has
    // none and stays an ordinary texture.
    texturetest::writeSolidPicture("pics/tree!a.png", 4, 4, 0xFFFFFF);
    texturetest::writeSolidPicture("pics/rock.png", 4, 4, 0x808080);
    ResourceFactory factory;

    std::unique_ptr<Render::Texture> tree(factory.CreateTexture("pics/tree.png"));
    EXPECT_NE(dynamic_cast<Render::CombinedTexture*>(tree.get()), nullptr);
    EXPECT_EQ(tree->path, "pics/tree.png");
    std::unique_ptr<Render::Texture> rock(factory.CreateTexture("pics/rock.png"));
    EXPECT_EQ(dynamic_cast<Render::CombinedTexture*>(rock.get()), nullptr);

    EXPECT_EQ(fromElement(factory, "<texture id=\"noPath\"/>"), nullptr);
    MarkingFactory marking;
    // The element has no id, so the mark set by the subclass survives the reading of the remaining
    // attributes.
    std::unique_ptr<Render::Texture> marked = fromElement(marking, "<texture path=\"pics/rock.png\" mipmaps=\"3\"/>");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->id, "made by the subclass");
    EXPECT_EQ(marked->mipLevels, 3) << "the rest of the element is read";
    EXPECT_EQ(marked->width, 4);
}

} // namespace
