// The animated portraits' file "TrainPeople.xml": the input is the file; the demo's two heads and the
// file's first entry are built with and without a phone, mirrored and not, then talk, idle, follow the
// mouse, take clicks and draw. Pictures come from a stand-in source (sizes from the id), so no
// picture file is read.
#include "FuzzSupport.h"

#include <map>
#include <memory>

#include "Characters/TrainPortrait.h"
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

class FuzzPortraitPictures : public SceneTextureSource
{
public:
    Render::Texture* getTexture(const std::string& id) override
    {
        auto& texture = pictures[id];
        if (!texture) {
            texture = std::make_unique<Render::Texture>();
            texture->id = id;
            texture->width = texture->allocWidth = 1 + static_cast<int>(id.size() % 7) * 20;
            texture->height = texture->allocHeight = 1 + static_cast<int>(id.size() % 5) * 25;
        }
        return texture.get();
    }
    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
};

void play(TrainPortrait& portrait)
{
    portrait.Restart(true, 0.2f, 1.5f);
    const float steps[] = {0.01f, 0.3f, 0.05f, 1.0f, 0.02f, 2.5f, 0.1f, 7.0f, 0.04f, 12.0f};
    for (const float dt : steps) {
        portrait.Update(dt);
        portrait.LookAt(IPoint(30, 40));
        portrait.OnClick(portrait.getPos() + IPoint(20, 50));
        portrait.HitTest(IPoint(0, 0));
        portrait.Draw();
    }
    portrait.StopTalking();
    portrait.Restart(false, 0.0f, 0.0f);
    portrait.Update(0.5f);
    portrait.Draw();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static FuzzPortraitPictures pictures;
    // The device keeps the last bound picture: bind one that lives for good before the last input's go.
    static Render::Texture anchor;
    anchor.Bind(0, 0);
    pictures.pictures.clear();
    setSceneTextureSource(&pictures);
    fuzz::writeFile(TrainPortrait::kFileName, data, size);
    std::string first = "Velmer";
    {
        Xml::ReadOnlyDocument document;
        if (document.load(TrainPortrait::kFileName) && document.root() && document.root()->first_node())
            first = std::string(document.root()->first_node()->name(), document.root()->first_node()->name_size());
    }
    for (const std::string& name : {first, std::string("Velmer"), std::string("Mirra")})
        for (const bool phone : {false, true}) {
            TrainPortrait portrait(name, phone, phone);
            play(portrait);
        }
    setSceneTextureSource(nullptr);
    return 0;
}
