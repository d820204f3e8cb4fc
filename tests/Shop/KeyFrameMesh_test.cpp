// The key-framed mesh and its set on a recording device: playback (one frame, frame 5 and on,
// finished and moved back), the file's checks (differing frame counts, broken indices), the
// name-addressed setters, what the vertex buffer holds and sends, and the demo envelope.
#include "Render/Recording/RecordingDevice.h"
#include "Shell/Transitions/RenderTargetHolder.h"
#include "Shop/KeyFrameMeshSet.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A mesh of one triangle over vertices 0..2 whose frame k puts vertex 0 at x = k.
std::string triangleMesh(const std::string& name, int frames)
{
    std::ostringstream text;
    text << "<mesh name='" << name << "'><faces><face a='0' b='1' c='2'/></faces>"
         << "<texture id='0'><uv u='0' v='0'/><uv u='1' v='0.25'/><uv u='0' v='1'/></texture><frames>";
    for (int k = 0; k < frames; ++k)
        text << "<frame><vertex x='" << k << "' y='0' z='0'/><vertex x='1' y='" << k << "' z='0'/>"
             << "<vertex x='0' y='1' z='" << -k << "'/></frame>";
    text << "</frames></mesh>";
    return text.str();
}

std::string model(const std::string& meshes) { return "<model>" + meshes + "</model>"; }

class KeyFrameMeshTest : public widgettest::WidgetFixture
{
protected:
    bool load(const std::string& text)
    {
        filetest::writeFile("model.xml", text);
        return set.Load("model.xml");
    }
    KeyFrameMesh& first() { return set.GetMesh(0); }
    float vertex0X() { return first().CurrentPositions().at(0).x; }

    filetest::LogCapture log {folder.path() / "log.htm"};
    KeyFrameMeshSet set;
};

} // namespace

TEST_F(KeyFrameMeshTest, AOneFrameMeshFinishesOnItsFirstUpdateAndDividesByNothing)
{
    ASSERT_TRUE(load(model(triangleMesh("still", 1))));
    // Without a frame rate the duration stays 1 s: the single frame shows at every time.
    set.Play(true);
    set.Update(0.5f);
    EXPECT_EQ(first().GetFrame(), 0);
    EXPECT_EQ(first().GetFraction(), 0.0f);
    EXPECT_FALSE(set.IsFinished());
    set.GoToFrame(0);
    EXPECT_EQ(first().GetTime(), 0.0f);

    set.SetFrameRate(24.0f);
    EXPECT_EQ(first().GetDuration(), 0.0f);
    set.Play(true);
    set.Update(0.001f);
    EXPECT_TRUE(set.IsFinished());
    EXPECT_EQ(set.GetCurrentFrame(), 0.0f);
    EXPECT_EQ(vertex0X(), 0.0f);
}

TEST_F(KeyFrameMeshTest, PlayingFromFrameFiveContinuesFromThatFramesTime)
{
    ASSERT_TRUE(load(model(triangleMesh("env", 56))));
    set.SetFrameRate(24.0f);
    set.Rewind();
    set.GoToFrame(5);
    EXPECT_FLOAT_EQ(first().GetTime(), 5.0f / 24.0f);
    EXPECT_EQ(vertex0X(), 5.0f);   // shown at once: the mesh is not playing

    set.Play(false);
    set.Update(0.5f / 24.0f);
    EXPECT_EQ(set.GetCurrentFrame(), 5.0f);
    EXPECT_NEAR(first().GetFraction(), 0.5f, 1e-4f);
    EXPECT_NEAR(vertex0X(), 5.5f, 1e-4f);   // blended halfway to frame 6
    EXPECT_NEAR(first().CurrentPositions().at(2).z, -5.5f, 1e-4f);

    set.Update(50.0f / 24.0f);
    EXPECT_TRUE(set.IsFinished());
    EXPECT_EQ(set.GetCurrentFrame(), 55.0f);
    EXPECT_EQ(vertex0X(), 55.0f);
    EXPECT_FLOAT_EQ(first().GetTime(), first().GetDuration());
}

TEST_F(KeyFrameMeshTest, GoToFrameIsClampedToTheFramesThereAre)
{
    ASSERT_TRUE(load(model(triangleMesh("env", 4))));
    set.SetFrameRate(1.0f);
    for (auto [asked, shown] : std::vector<std::pair<int, int>> {{99, 3}, {-3, 0}, {2, 2}}) {
        set.GoToFrame(asked);
        EXPECT_EQ(first().GetFrame(), shown) << asked;
        EXPECT_EQ(vertex0X(), float(shown)) << asked;
        EXPECT_FLOAT_EQ(first().GetTime(), float(shown)) << asked;
    }
}

TEST_F(KeyFrameMeshTest, SetTimeFractionOnAFinishedMeshGoesBackWithoutPlaying)
{
    ASSERT_TRUE(load(model(triangleMesh("env", 56))));
    set.SetFrameRate(24.0f);
    set.Play(true);
    set.Update(10.0f);
    ASSERT_TRUE(set.IsFinished());

    set.SetTimeFraction(31.0f / 55.0f + 0.25f / 55.0f);
    EXPECT_EQ(set.GetCurrentFrame(), 31.0f);
    EXPECT_NEAR(vertex0X(), 31.25f, 1e-3f);
    EXPECT_EQ(first().GetState(), KeyFrameMesh::FINISHED);
    set.Update(1.0f);   // not playing: nothing moves
    EXPECT_NEAR(vertex0X(), 31.25f, 1e-3f);

    // A playing mesh takes the new time up at its next update.
    set.Play(false);
    set.SetTimeFraction(0.0f);
    EXPECT_EQ(set.GetCurrentFrame(), 31.0f);
    set.Update(1.0f / 24.0f);
    EXPECT_EQ(set.GetCurrentFrame(), 1.0f);

    // Times outside the animation show its ends; never a frame past the last.
    set.Rewind();
    set.SetTimeFraction(-0.5f);
    EXPECT_EQ(set.GetCurrentFrame(), 0.0f);
    set.SetTimeFraction(0.99999994f);
    EXPECT_LE(set.GetCurrentFrame(), 55.0f);
}

TEST_F(KeyFrameMeshTest, ADifferingFrameCountStopsTheLoad)
{
    EXPECT_FALSE(load(model(triangleMesh("a", 3) + triangleMesh("b", 2) + triangleMesh("c", 3))));
    ASSERT_EQ(set.GetMeshCount(), 1);
    EXPECT_EQ(first().GetName(), "a");
    EXPECT_EQ(log.count("has 2 frames, not 3"), 1u);

    // A second file adds to the meshes held and must agree with them too.
    EXPECT_TRUE(load(model(triangleMesh("d", 3))));
    EXPECT_EQ(set.GetMeshCount(), 2);
    EXPECT_FALSE(load(model(triangleMesh("e", 4))));
    EXPECT_EQ(set.GetMeshCount(), 2);

    set.Clear();
    EXPECT_EQ(set.GetFrameCount(), 0);
    EXPECT_TRUE(load(model(triangleMesh("e", 4))));
    EXPECT_EQ(set.GetFrameCount(), 4);
}

TEST_F(KeyFrameMeshTest, SetVisibleReachesEveryMeshOfTheNameSetTextureOnlyTheFirst)
{
    ASSERT_TRUE(load(model(triangleMesh("twin", 2) + triangleMesh("twin", 2) + triangleMesh("other", 2))));
    set.SetVisible("twin", false);
    EXPECT_FALSE(set.GetMesh(0).IsVisible());
    EXPECT_FALSE(set.GetMesh(1).IsVisible());
    EXPECT_TRUE(set.GetMesh(2).IsVisible());

    Render::Texture* picture = widgettest::declareTexture("KeyFrameMeshPicture", 8, 8);
    RenderTargetHolder page(16, 16);
    EXPECT_TRUE(set.SetTexture("twin", picture));
    EXPECT_TRUE(set.SetRenderTarget("twin", &page));
    EXPECT_EQ(set.GetMesh(0).GetTexture(), picture);
    EXPECT_EQ(set.GetMesh(0).GetRenderTarget(), &page);
    EXPECT_EQ(set.GetMesh(1).GetTexture(), nullptr);
    EXPECT_EQ(set.GetMesh(1).GetRenderTarget(), nullptr);
    EXPECT_EQ(set.GetTexture("twin"), picture);
    EXPECT_EQ(set.Find("other"), &set.GetMesh(2));

    // Names match exactly.
    for (const char* name : {"Twin", "twi", "twin ", ""}) {
        EXPECT_FALSE(set.SetTexture(name, picture)) << name;
        EXPECT_EQ(set.Find(name), nullptr) << name;
        EXPECT_EQ(set.GetTexture(name), nullptr) << name;
    }
}

TEST_F(KeyFrameMeshTest, MeshesWithBrokenIndicesAreLeftOut)
{
    const std::string face = "<faces><face a='0' b='1' c='2'/></faces>";
    const std::string frame = "<frame><vertex x='0' y='0' z='0'/><vertex x='1' y='0' z='0'/><vertex x='0' y='1' z='0'/></frame>";
    const std::string uvs = "<texture id='0'><uv u='0' v='0'/><uv u='1' v='0'/><uv u='0' v='1'/></texture>";
    struct Case
    {
        const char* what;
        std::string mesh;
        const char* logged;
    };
    const Case cases[] = {
        {"a face past the vertices", "<faces><face a='0' b='3' c='2'/></faces>" + uvs + "<frames>" + frame + "</frames>",
         "points at vertex 3 of 3"},
        {"a negative face index", "<faces><face a='-1' b='1' c='2'/></faces>" + uvs + "<frames>" + frame + "</frames>",
         "points at vertex -1 of 3"},
        {"a face without a corner", "<faces><face a='0' b='1'/></faces>" + uvs + "<frames>" + frame + "</frames>",
         "lacks a corner"},
        {"a frame with fewer vertices", face + uvs + "<frames>" + frame + "<frame><vertex x='0' y='0' z='0'/></frame></frames>",
         "frame 1 has 1 vertices, frame 0 has 3"},
        {"too few texture coordinates", face + "<texture id='0'><uv u='0' v='0'/></texture><frames>" + frame + "</frames>",
         "1 texture coordinates for 3 vertices"},
        {"no frame", face + uvs + "<frames/>", "no frame"},
    };
    for (const Case& c : cases) {
        set.Clear();
        EXPECT_FALSE(load(model("<mesh name='bad'>" + c.mesh + "</mesh>" + triangleMesh("good", 2)))) << c.what;
        ASSERT_EQ(set.GetMeshCount(), 1) << c.what;
        EXPECT_EQ(first().GetName(), "good") << c.what;
        EXPECT_EQ(log.count(c.logged), 1u) << c.what;
    }
    // Without any uv the coordinates are 0; a texture id outside the list gives no texture.
    set.Clear();
    EXPECT_TRUE(load(model("<textures><texture name='KeyFrameMeshPicture'/></textures><mesh name='plain'>" + face
                           + "<texture id='1'/><frames>" + frame + "</frames></mesh>")));
    EXPECT_EQ(first().GetTexture(), nullptr);
    EXPECT_EQ(first().BufferVertices().at(1).u, 0.0f);
}

TEST_F(KeyFrameMeshTest, FilesWithoutMeshesLoadNothingAndDrawNothing)
{
    for (const char* text : {"", "<model/>", "<model><textures/></model>", "<model><mesh", "just text"}) {
        set.Clear();
        EXPECT_FALSE(load(text)) << text;
        EXPECT_EQ(set.GetMeshCount(), 0) << text;
    }
    EXPECT_FALSE(set.Load("no such model.xml"));
    set.Play(true);
    set.Update(1.0f);
    set.Draw();
    EXPECT_FALSE(set.IsFinished());
    EXPECT_EQ(set.GetFrameCount(), 0);
    EXPECT_EQ(set.GetCurrentFrame(), 0.0f);
    EXPECT_EQ(set.GetUploadedBytes(), 0);
}

TEST_F(KeyFrameMeshTest, TheBufferHoldsEachFaceCornerAndIsSentAtEveryDraw)
{
    ASSERT_TRUE(load(model(triangleMesh("env", 3))));
    set.SetFrameRate(1.0f);
    set.GoToFrame(2);
    const std::vector<Vertex2D>& vertices = first().BufferVertices();
    ASSERT_EQ(vertices.size(), 3u);
    // Positions of the current frame; v counted from the picture's bottom as the engine does.
    EXPECT_EQ(vertices[0].x, 2.0f);
    EXPECT_EQ(vertices[1].y, 2.0f);
    EXPECT_EQ(vertices[2].z, -2.0f);
    EXPECT_EQ(vertices[1].u, 1.0f);
    EXPECT_EQ(vertices[1].v, 0.75f);
    EXPECT_EQ(vertices[2].v, 0.0f);
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);

    // Nothing to draw with: nothing sent.
    set.Draw();
    EXPECT_EQ(set.GetUploadedBytes(), 0);

    set.SetTexture("env", widgettest::declareTexture("KeyFrameMeshPicture", 8, 8));
    set.SetPosition(math::Vector3(1.0f, 2.0f, 3.0f));
    device.clearCalls();
    set.Draw();
    set.Draw();
    EXPECT_EQ(set.GetUploadedBytes(), 2 * 3 * 24);
    EXPECT_EQ(set.GetVertexBytesPerDraw(), 3 * 24);
    const std::vector<std::string> drawn = device.callNames();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "UploadVertexBuffer"), 2);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "DrawVertexBuffer"), 2);
    // The world transform is the mesh's for the draw only.
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), 0);

    set.SetVisible("env", false);
    set.Draw();
    EXPECT_EQ(set.GetUploadedBytes(), 2 * 3 * 24);
}

TEST_F(KeyFrameMeshTest, TheDemoEnvelopeHasItsTenMeshes)
{
    // Read in the data folder, as the game does: the model names its pictures by path there.
    std::filesystem::current_path(QD_TEST_DATA_DIR);
    const bool loaded = set.Load("Letter_Animation.xml");
    std::filesystem::current_path(folder.path());
    ASSERT_TRUE(loaded) << log.text();
    EXPECT_EQ(set.GetMeshCount(), 10);
    EXPECT_GE(set.GetFrameCount(), 56);
    for (const char* name : {"forwardShape", "backShape", "forward_top_topShape", "openShape", "foto1Shape", "fotoShape",
                             "pageShape", "open_page_insideShape", "pageShape0", "open_page_insideShape0"}) {
        const KeyFrameMesh* mesh = set.Find(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_NE(mesh->GetTexture(), nullptr) << name;
        EXPECT_GT(mesh->GetFaceCount(), 0) << name;
    }
    // The page's own picture sizes the letter's page target.
    EXPECT_EQ(set.GetTexture("pageShape")->getBitmapRect().width, 512);
    EXPECT_EQ(set.GetTexture("pageShape")->getBitmapRect().height, 384);
    // The pictures stay with the resource manager: let a later test's real device upload them anew.
    for (int i = 0; i < set.GetMeshCount(); ++i)
        if (Render::Texture* picture = set.GetMesh(i).GetTexture())
            picture->Release();
}

TEST_F(KeyFrameMeshTest, TheLargestAllowedMeshLoadsAndALargerOneIsLeftOutWithALogLine)
{
    // An envelope of 200,000 faces once took two minutes; 20,000 faces over 200,000 positions
    // (10 frames of 20,000 vertices) is the most a mesh may have.
    const auto mesh = [](const std::string& name, int faceCount, int frameCount, int vertexCount) {
        std::string text = "<mesh name='" + name + "'><faces>";
        for (int f = 0; f < faceCount; ++f)
            text += "<face a='" + std::to_string(f % vertexCount) + "' b='0' c='1'/>";
        text += "</faces><frames>";
        std::string frame = "<frame>";
        for (int v = 0; v < vertexCount; ++v)
            frame += "<vertex x='1' y='2' z='0'/>";
        frame += "</frame>";
        for (int k = 0; k < frameCount; ++k)
            text += frame;
        return text + "</frames></mesh>";
    };
    EXPECT_TRUE(load(model(mesh("largest", 20000, 10, 20000))));
    ASSERT_EQ(set.GetMeshCount(), 1);
    first().Play(true);
    first().Update(0.1f);
    set.Clear();
    EXPECT_FALSE(load(model(mesh("faces", 20001, 2, 3) + mesh("positions", 1, 201, 1000) + triangleMesh("good", 2))));
    ASSERT_EQ(set.GetMeshCount(), 1);
    EXPECT_EQ(first().GetName(), "good");
    EXPECT_EQ(log.count("more than 20000 faces"), 1u);
    EXPECT_EQ(log.count("more than 200000 vertex positions"), 1u);
}
