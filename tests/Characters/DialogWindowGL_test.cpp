// A dialogue window with the demo's butler head, drawn on the OpenGL device with the demo's pictures
// (resources/train.xml, TrainPeople.xml): after it has opened, the read-back shows the bubble's fill
// beside the position, the avatar ring round the avatar's centre and the head's coat inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "Characters/DialogWindow.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Estate/SceneSounds.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/SpeechFixture.h"
#include "Xml/TinyXml.h"

namespace {

bool nearColour(std::uint32_t pixel, int r, int g, int b, int tolerance)
{
    return std::abs(int((pixel >> 16) & 0xFF) - r) <= tolerance && std::abs(int((pixel >> 8) & 0xFF) - g) <= tolerance
           && std::abs(int(pixel & 0xFF) - b) <= tolerance;
}

class DialogWindowGL : public gltest::CurrentDeviceTest
{
protected:
    DialogWindowGL() : CurrentDeviceTest("dialogue window test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        const std::filesystem::path data = QD_TEST_DATA_DIR;
        // The demo's declarations with the data folder's own path.
        const std::string declared = filetest::readFile(data / "resources" / "train.xml");
        filetest::writeFile("train.xml", std::regex_replace(declared, std::regex("basePath=\"textures/train/\""),
                                                            "basePath=\"" + (data / "textures" / "train").string() + "/\""));
        Core::ResourceManagerImpl::instance().LoadResource("train.xml");
        std::filesystem::copy_file(data / "TrainPeople.xml", "TrainPeople.xml");
        setSceneSoundSource(&sounds);
    }
    void TearDown() override
    {
        setSceneSoundSource(nullptr);
        CurrentDeviceTest::TearDown();
    }

    filetest::TempWorkingFolder folder;
    SpeechSounds sounds;
};

} // namespace

TEST_F(DialogWindowGL, OpenWindowShowsBubbleRingAndHead)
{
    Xml::TiXmlDocument document;
    document.Parse(R"(<DialogWindow name="DialogWindow"><pos x="300" y="200"/><Avatar name="Velmer"/></DialogWindow>)");
    DialogWindow window("DialogWindow", document.RootElement());
    window.Init(1.0f);
    for (int i = 0; i < 50; ++i)
        window.Update(0.02f);

    gltest::beginFrame(*gl);
    gl->Begin2D();
    window.Draw();
    // The avatar's centre is (212, 288), lifted 9 units while the bubble is up: (212, 297). The ring
    // has a radius of 59; the coat fills the bottom of the body, 56 units below the centre.
    const std::uint32_t bubble = gl->ReadPixels(400, 290, 1, 1).at(0);
    const std::uint32_t ring = gl->ReadPixels(212 - 59, 297, 1, 1).at(0);
    const std::uint32_t coat = gl->ReadPixels(212, 250, 1, 1).at(0);
    const std::uint32_t outside = gl->ReadPixels(100, 500, 1, 1).at(0);
    gl->End2D();
    EXPECT_TRUE(nearColour(bubble, 252, 246, 222, 8)) << "the bubble's fill: " << std::hex << bubble;
    EXPECT_TRUE(nearColour(ring, 90, 70, 40, 30)) << "the avatar ring: " << std::hex << ring;
    EXPECT_TRUE(nearColour(coat, 40, 40, 60, 12)) << "the butler's coat: " << std::hex << coat;
    EXPECT_TRUE(nearColour(outside, 0, 0, 0, 8)) << std::hex << outside;
    EXPECT_EQ(sounds.samples, (std::vector<std::string>{"TrainIn"}));
}
