#pragma once
// The portrait tests' world: a small "TrainPeople.xml" in a temporary working folder, pictures of
// fixed sizes by id (a picture's id is its name in the file), a seeded random generator and a
// captured log. Heads: "Full" (phone, tex2, overlay, three mouths, all four actions), "OneMouth"
// (one mouth; a one-frame "Browi" that is not animated, no smile) and "Bare" (no mouths, no actions).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "Support/FileTestSupport.h"
#include "math/Random.h"

class PortraitPictures : public SceneTextureSource
{
public:
    Render::Texture* getTexture(const std::string& id) override
    {
        auto& texture = pictures[id];
        if (!texture) {
            texture = std::make_unique<Render::Texture>();
            texture->id = id;
            // Bodies 112 square, the head 80 x 90, everything else 8 square.
            const bool body = id.find("Body") != std::string::npos;
            texture->width = texture->allocWidth = body ? 112 : (id == "Head" ? 80 : 8);
            texture->height = texture->allocHeight = body ? 112 : (id == "Head" ? 90 : 8);
        }
        return texture.get();
    }
    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
};

inline const char* kPortraitFile = R"(<TrainPeople>
  <Full tex="BodyPhone" tex2="Body" texPhone="Phone" texHead="Head" texAdd="Glasses">
    <Pos x="10" y="20"/><PosEye x="5" y="30"/><PosHead x="56" y="36"/><PosPhone x="19" y="60"/>
    <Eyes texEye="Whites" texLeft="PupilL" texRight="PupilR"><PosLeft x="46" y="70"/><PosRight x="66" y="70"/></Eyes>
    <Mouths><Map tex="Mouth0"/><Map tex="Mouth1"/><Map tex="Mouth2"/></Mouths>
    <Action name="Veki" timeScale="8" minPause="2" maxPause="5" upPause="0.05" isAnim="true">
      <Map tex="Veki0"/><Map tex="Veki1"/></Action>
    <Action name="Brow" timeScale="2" minPause="4" maxPause="9" upPause="0.5" isAnim="true">
      <Map tex="Brow0"/><Map tex="Brow1"/><Map tex="Brow2"/></Action>
    <Action name="Browi" timeScale="1" minPause="5" maxPause="12" upPause="0.8" isAnim="false">
      <Map tex="Browi0"/><Map tex="Browi1"/><Map tex="Browi2"/></Action>
    <Action name="Smile" timeScale="1" minPause="15" maxPause="30" upPause="3" isAnim="true">
      <Map tex="Smile0"/><Map tex="Smile1"/></Action>
  </Full>
  <OneMouth tex="Body" texHead="Head">
    <Pos x="0" y="0"/><PosEye x="0" y="0"/><PosHead x="0" y="0"/>
    <Eyes texEye="Whites" texLeft="PupilL" texRight="PupilR"><PosLeft x="1" y="1"/><PosRight x="2" y="2"/></Eyes>
    <Mouths><Map tex="Mouth0"/></Mouths>
    <Action name="Browi" timeScale="1" minPause="0" maxPause="0.1" upPause="0.1" isAnim="false"><Map tex="Browi0"/></Action>
  </OneMouth>
  <Bare tex="Body" texHead="Head"><Pos x="0" y="0"/><PosEye x="0" y="0"/><PosHead x="0" y="0"/></Bare>
</TrainPeople>)";

class PortraitTest : public ::testing::Test
{
protected:
    PortraitTest()
    {
        filetest::writeFile("TrainPeople.xml", kPortraitFile);
        setSceneTextureSource(&pictures);
        math::srand(11);
    }
    ~PortraitTest() override { setSceneTextureSource(nullptr); }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    PortraitPictures pictures;
};
