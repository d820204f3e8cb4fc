// The test figure saying two queued texts and then thinking of a picture, drawn on the OpenGL device
// with the demo's speech data (the bubble's frame, the cloud's pieces and a dream picture, the
// demo font and the test texts of 19 and 50 letters): frames read back show the bubble's fill
// by the head, then the dream picture in the cloud, and every opening sounds "TalkPeople" panned
// by where the figure stands; the letters of a short and a long text lie on the bubble's fill on
// either side of the head, above and below it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Characters/PeopleParent.h"
#include "Characters/TextShowTime.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/Text/Font.h"
#include "Render/Text/TText.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/SpeechFixture.h"

namespace {

class ThinkingFigure : public PeopleParent
{
public:
    ThinkingFigure() : PeopleParent("LittlePeople", 1, true)
    {
        personName = "Velmer";
        x = 300.0f;
        y = 200.0f;
    }
    void AcceptMessage(const Message&) override {}
    // No script logic: the queue stays as the test leaves it.
    int RunLogic() override { return static_cast<int>(actions.size()); }
};

bool near(std::uint32_t pixel, int r, int g, int b, int tolerance)
{
    return std::abs(int((pixel >> 16) & 0xFF) - r) <= tolerance && std::abs(int((pixel >> 8) & 0xFF) - g) <= tolerance &&
           std::abs(int(pixel & 0xFF) - b) <= tolerance;
}

class SpeechGL : public gltest::CurrentDeviceTest
{
protected:
    SpeechGL() : CurrentDeviceTest("speech test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        const std::filesystem::path data = QD_TEST_DATA_DIR;
        // The demo's speech declarations with the data folder's paths.
        const std::string textures = (data / "textures" / "speech").string() + "/";
        filetest::writeFile("speech.xml", "<Resources><Fonts><font name='demo' path='" + (data / "fonts" / "demo").string() +
                                              "'/></Fonts><Textures basePath='" + textures +
                                              "'><texture id='RamkaDialog' path='RamkaDialog.png'/>"
                                              "<texture id='InRamkaDialog' path='InRamkaDialog.png'/>"
                                              "<texture id='RamkaDialog2' path='RamkaDialog2.png'/>"
                                              "<texture id='CloudSmall' path='CloudSmall.png'/>"
                                              "<texture id='CloudMiddle' path='CloudMiddle.png'/>"
                                              "<texture id='CloudBig' path='CloudBig.png'/>"
                                              "<texture id='ButterflyDream' path='ButterflyDream.png'/>"
                                              "</Textures></Resources>");
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        resources.LoadResource("speech.xml");
        ASSERT_TRUE(resources.LoadTextXml((data / "texts" / "speech.xml").string(), true));
        setSceneSoundSource(&sounds);
    }
    void TearDown() override
    {
        setSceneSoundSource(nullptr);
        CurrentDeviceTest::TearDown();
    }

    // The overlay pass over black; the pixels at the bubble's fill and at the cloud's picture.
    std::pair<std::uint32_t, std::uint32_t> drawOverlay(ThinkingFigure& figure)
    {
        gltest::beginFrame(*gl);
        gl->Begin2D();
        figure.DrawOverlay();
        const std::uint32_t bubble = gl->ReadPixels(327, 296, 1, 1).at(0);
        const std::uint32_t cloud = gl->ReadPixels(363, 317, 1, 1).at(0);
        gl->End2D();
        return {bubble, cloud};
    }

    filetest::TempWorkingFolder folder;
    SpeechSounds sounds;
};

} // namespace

TEST_F(SpeechGL, TwoTextsInTheBubbleThenTheDreamCloud)
{
    TText* short19 = TextDirectory::findText("SpeechTest19");
    TText* long50 = TextDirectory::findText("SpeechTest50");
    ASSERT_TRUE(short19 && long50);
    EXPECT_NEAR(GetTextShowTime(short19), 3.8f, 1e-4f);
    EXPECT_NEAR(GetTextShowTime(long50), 4.5f, 1e-4f);

    ThinkingFigure figure;
    figure.AddTalkText("SpeechTest19");
    figure.AddTalkText("SpeechTest50");
    figure.AddDreamCloudItem(3.0f, getSceneTexture("#ButterflyDream"), 0, 0);
    const float dt = 1.0f / 50.0f;
    float now = 0.0f;
    auto runTo = [&](float until) {
        while (now + dt / 2 < until) {
            figure.Update(dt);
            now += dt;
        }
    };
    runTo(1.0f);
    const auto first = drawOverlay(figure);
    EXPECT_TRUE(near(first.first, 250, 250, 235, 12)) << "the bubble's fill: " << std::hex << first.first;
    EXPECT_FALSE(near(first.second, 220, 90, 200, 40)) << "no cloud yet";
    runTo(5.5f);
    ASSERT_EQ(figure.bubbleText, long50);
    const auto second = drawOverlay(figure);
    EXPECT_TRUE(near(second.first, 250, 250, 235, 12)) << std::hex << second.first;
    runTo(9.5f);
    EXPECT_EQ(figure.dreamState, 0);
    const auto cloud = drawOverlay(figure);
    EXPECT_TRUE(near(cloud.second, 220, 90, 200, 12)) << "the dream picture: " << std::hex << cloud.second;
    EXPECT_FALSE(near(cloud.first, 250, 250, 235, 12)) << "the bubble is gone";

    EXPECT_EQ(sounds.samples, (std::vector<std::string>{"TalkPeople", "TalkPeople", "TalkPeople"}));
    for (const float pan : sounds.pans)
        EXPECT_NEAR(pan, (300.0f - 400.0f) / 400.0f * 0.7f, 1e-6f);
    EXPECT_EQ(sounds.pans.size(), 3u);
}

namespace {

// One bubble of the demo's speech: the figure's place and the side it asks for.
struct BubbleCase
{
    const char* textId;
    float x;
    bool above;
    bool opensRight;
};

// A copy of the text in the same layout with invisible letters: the bubble drawn with it shows
// everything but the letters, so the pixels that differ from it are the letters' own.
std::unique_ptr<TText> invisibleCopy(TText& text)
{
    auto copy = std::make_unique<TText>(text);
    const TextStyle visible = copy->getStyle();
    TextStyle invisible = visible;
    invisible.color.alpha = 0;
    copy->ReplaceStyle(visible, invisible);
    return copy;
}

float luminance(std::uint32_t pixel)
{
    return 0.299f * float((pixel >> 16) & 0xFF) + 0.587f * float((pixel >> 8) & 0xFF) + 0.114f * float(pixel & 0xFF);
}

} // namespace

// The demo's texts are left-aligned while the bubble's text point is the middle of its box: every
// letter of a short and a long phrase lies on the bubble's fill, opening right and left, above and
// below the head, and the letters stand out from the cream fill.
TEST_F(SpeechGL, TheTextLiesInsideItsBubbleInAReadableColour)
{
    const BubbleCase cases[] = {
        {"SpeechTest19", 300.0f, true, true},  {"SpeechTest19", 300.0f, false, true},
        {"SpeechTest19", 700.0f, true, false}, {"SpeechTest19", 700.0f, false, false},
        {"SpeechTest50", 300.0f, true, true},  {"SpeechTest50", 300.0f, false, true},
        {"SpeechTest50", 700.0f, true, false}, {"SpeechTest50", 700.0f, false, false},
    };
    for (const BubbleCase& c : cases) {
        SCOPED_TRACE(std::string(c.textId) + " at x " + std::to_string(int(c.x)) + (c.above ? " above" : " below"));
        TText* text = TextDirectory::findText(c.textId);
        ASSERT_TRUE(text);
        ThinkingFigure figure;
        figure.x = c.x;
        figure.bubbleAbove = c.above;
        figure.ShowBubble(text, 10.0f);
        figure.bubbleState = 0; // fully open
        ASSERT_EQ(figure.bubbleOnRight, c.opensRight);
        ASSERT_EQ(figure.bubbleAbove, c.above);

        auto frame = [&](TText* shown) {
            figure.bubbleText = shown;
            gltest::beginFrame(*gl);
            gl->Begin2D();
            figure.DrawOverlay();
            std::vector<std::uint32_t> pixels = gl->ReadPixels(0, 0, 800, 600);
            gl->End2D();
            return pixels;
        };
        const std::vector<std::uint32_t> withText = frame(text);
        const std::unique_ptr<TText> hidden = invisibleCopy(*text);
        const std::vector<std::uint32_t> bubbleOnly = frame(hidden.get());
        ASSERT_EQ(withText.size(), bubbleOnly.size());

        int letters = 0, outside = 0;
        float letterLight = 0.0f, fillLight = 0.0f;
        for (std::size_t i = 0; i < withText.size(); ++i) {
            if ((withText[i] & 0xFFFFFF) == (bubbleOnly[i] & 0xFFFFFF))
                continue;
            ++letters;
            // The scene is black under the overlay: a letter there is outside the bubble.
            if (!near(bubbleOnly[i], 250, 250, 235, 12))
                ++outside;
            letterLight += luminance(withText[i]);
            fillLight += luminance(bubbleOnly[i]);
        }
        ASSERT_GT(letters, 100) << "the letters are drawn";
        EXPECT_EQ(outside, 0) << "of " << letters << " letter pixels";
        EXPECT_GT((fillLight - letterLight) / float(letters), 60.0f) << "dark letters on the cream fill";
    }
}
