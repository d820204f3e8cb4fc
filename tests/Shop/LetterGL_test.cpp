// The opened letter on the OpenGL device, read back: the page composed into its target shows
// upright on the envelope's page mesh (the paper's top-left marker at the page's top-left), on a
// one-quad model and on the demo's envelope with the demo letter.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Texture.h"
#include "Shop/Letter.h"
#include "Shop/LetterSettings.h"
#include "Shop/RecordingShopHall.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/TextureTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The letter's camera sees model point (-0.435, 3.902) at the screen's centre, from 100.1 units:
// tan(6 degrees) * 100.1 / 400 units a pixel at depth 0.
constexpr float kUnitsPerPixel = 0.10510424f * 100.1f / 400.0f;
constexpr int kPaperWidth = 128;
constexpr int kPaperHeight = 96;

// The page: one frame of a flat rectangle of the paper's size in pixels around the screen's centre,
// its picture's top-left (v = 0 in the file) at its top-left.
std::string pageModel()
{
    const float halfW = kUnitsPerPixel * kPaperWidth / 2.0f;
    const float halfH = kUnitsPerPixel * kPaperHeight / 2.0f;
    std::ostringstream text;
    text << "<model><textures><texture name='LetterGLPaper'/></textures><mesh name='pageShape'><faces>"
         << "<face a='0' b='1' c='2'/><face a='2' b='1' c='3'/></faces><texture id='0'><uv u='0' v='1'/>"
         << "<uv u='1' v='1'/><uv u='0' v='0'/><uv u='1' v='0'/></texture><frames><frame>";
    for (float y : {3.902f - halfH, 3.902f + halfH})
        for (float x : {-0.435f - halfW, -0.435f + halfW})
            text << "<vertex x='" << x << "' y='" << y << "' z='0'/>";
    text << "</frame></frames></mesh></model>";
    return text.str();
}

const char* const kGLLetterSettings = R"(<Letters>
  <Button name="LetterClose">
    <state normal="LetterGLButton" active="LetterGLButton" pressed="LetterGLButton"/>
    <position x="10" y="10"/>
    <offsetForMouse x="700" y="20"/>
  </Button>
  <AppearPos x="0" y="0"/>
  <Contents><Content name="GL" texFoto="LetterGLButton" texPaper="LetterGLPaper"/></Contents>
</Letters>)";

class LetterGLSound : public LetterSound
{
public:
    void PlayOnce(const std::string&) override {}
    int StartLoop(const std::string&, float) override { return -1; }
    void FadeOut(int, float) override {}
};

class LetterGL : public gltest::CurrentDeviceTest
{
protected:
    LetterGL() : CurrentDeviceTest("letter test", 800, 600) {}

    filetest::TempWorkingFolder folder;
};

} // namespace

TEST_F(LetterGL, TheOpenPageReadsUprightOnTheEnvelope)
{
    if (HasFatalFailure())
        return;
    // Red in the paper's top-left quarter, white elsewhere (y counted from the bottom).
    texturetest::writePicture("LetterGLPaper.png", kPaperWidth, kPaperHeight, [](int x, int y) {
        return x < kPaperWidth / 4 && y >= kPaperHeight * 3 / 4 ? 0xFF0000u : 0xFFFFFFu;
    });
    filetest::writeFile("LetterGLPaper.xml", "<Resources><Textures group='LetterGL'><texture id='LetterGLPaper' "
                                             "path='LetterGLPaper.png'/></Textures></Resources>");
    Core::ResourceManagerImpl::instance().LoadResource("LetterGLPaper.xml");
    widgettest::declareTexture("LetterGLButton", 16, 16);
    widgettest::declareTexture("SmallLetter", 48, 32);
    filetest::writeFile(LetterSettings::kFileName, kGLLetterSettings);
    filetest::writeFile(Letter::kModelFile, pageModel());

    shoptest::RecordingShopHall hall;
    LetterGLSound sound;
    Letter letter;
    letter.Connect([](const Message&) {}, &hall);
    letter.SetSound(&sound);
    letter.LoadButton();
    letter.Start("GL", 0.0f);
    for (int n = 0; n < 12; ++n)
        letter.Update(0.125f);
    ASSERT_EQ(letter.GetState(), 3);
    const IPoint icon(static_cast<int>(letter.getIcon().standPoint.x), static_cast<int>(letter.getIcon().standPoint.y));
    letter.MouseMove(icon);
    ASSERT_TRUE(letter.MouseDown(icon));
    letter.Update(0.125f);
    ASSERT_EQ(letter.GetState(), 5);
    ASSERT_TRUE(letter.getPageTarget().IsValid());

    gltest::beginFrame(*gl);
    gl->Begin2D();
    letter.Draw();
    // The page covers x 336..463, y 252..347 (y up); red only at its top-left.
    auto at = [this](int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0) & 0xFFFFFFu; };
    EXPECT_EQ(at(345, 340), 0xFF0000u) << "top-left";
    EXPECT_EQ(at(345, 260), 0xFFFFFFu) << "bottom-left";
    EXPECT_EQ(at(455, 340), 0xFFFFFFu) << "top-right";
    EXPECT_EQ(at(300, 300), 0x000000u) << "beside the page";
    letter.SetState(0);
}

TEST_F(LetterGL, TheDemoLetterOpensUprightInTheMiddleOfTheScreen)
{
    if (HasFatalFailure())
        return;
    // Read in the data folder, as the game does; nothing is written there.
    std::filesystem::current_path(QD_TEST_DATA_DIR);
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    resources.LoadResource("resources/letter.xml");
    resources.LoadTextXml("texts/letter.xml", false);
    shoptest::RecordingShopHall hall;
    LetterGLSound sound;
    {
        Letter letter;
        letter.Connect([](const Message&) {}, &hall);
        letter.SetSound(&sound);
        letter.LoadButton();
        letter.Start("Collector1", 0.0f);
        for (int n = 0; n < 12; ++n)
            letter.Update(0.125f);
        const FPoint stand = letter.getIcon().standPoint;
        const IPoint icon(static_cast<int>(stand.x), static_cast<int>(stand.y));
        letter.MouseMove(icon);
        ASSERT_TRUE(letter.MouseDown(icon));
        for (int n = 0; n < 40 && letter.GetState() == 4; ++n)
            letter.Update(0.125f);
        ASSERT_EQ(letter.GetState(), 5);

        gltest::beginFrame(*gl);
        gl->Begin2D();
        letter.Draw();
        // The 512 x 384 page lies at x 144..655, y 108..491 (y up): the paper's red block at its
        // top-left, its blue bar along its bottom.
        auto at = [this](int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0) & 0xFFFFFFu; };
        auto red = [](std::uint32_t c) { return (c >> 16 & 0xFF) > 150 && (c >> 8 & 0xFF) < 80 && (c & 0xFF) < 80; };
        auto blue = [](std::uint32_t c) { return (c & 0xFF) > 150 && (c >> 16 & 0xFF) < 80; };
        EXPECT_TRUE(red(at(165, 470))) << std::hex << at(165, 470);
        EXPECT_TRUE(blue(at(300, 115))) << std::hex << at(300, 115);
        EXPECT_FALSE(red(at(165, 130))) << std::hex << at(165, 130);
        EXPECT_FALSE(blue(at(300, 484))) << std::hex << at(300, 484);
        // The close button below the text folds the page away; a second later the letter has ended.
        const IPoint button(144 + 256, 108 + 44);
        letter.MouseMove(button);
        letter.MouseDown(button);
        letter.MouseUp(button);
        ASSERT_EQ(letter.GetState(), 6);
        for (int n = 0; n < 9; ++n)
            letter.Update(0.125f);
        EXPECT_EQ(letter.GetState(), 0);
        EXPECT_EQ(hall.calls.back(), "AcceptMessage FinishLetter Collector1");
        // The demo's pictures stay with the resource manager: a later device uploads them anew.
        for (int i = 0; i < letter.getScene().GetMeshCount(); ++i)
            if (Render::Texture* picture = letter.getScene().GetMesh(i).GetTexture())
                picture->Release();
        for (const char* id : {"SmallLetter", "LetterPaper1", "LetterPaper1Border", "LetterPhoto1", "LetterCloseNormal",
                               "LetterCloseActive", "LetterClosePressed"})
            resources.getTexture(id, true)->Release();
    }
    std::filesystem::current_path(folder.path());
}
