#pragma once
// Shared by the editor tests that work on a loaded level: "levels/test.xml" written from a text,
// loaded with "DevMode" on and the settings given, and the field switched to edit mode with F2.
// The editors save into the developer data folder.
#include "../SceneObjects/SceneObjectTestSupport.h"
#include "Levels/ISpyLevelInfo.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <memory>

namespace editortest {

class EditedLevelTest : public scenetest::SceneTest
{
protected:
    // The level loaded with "DevMode" on, still in play mode.
    void loadLevel(const char* level, const char* settings)
    {
        writePicture("levels/pics/cup.png", 40, 20);
        gameInfo.setGlobalBool("DevMode", true);
        writeSettings(settings);
        field->LoadSettings(settingsRoot(settings));
        filetest::writeFile("levels/test.xml", level);
        info.id = "test";
        info.file = "levels/test.xml";
        field->LoadLevel(info);
    }
    void openLevel(const char* level, const char* settings)
    {
        loadLevel(level, settings);
        field->AcceptMessage(Message("KeyPress", "-113"));
        ASSERT_TRUE(editMode);
    }

    // The level file the editors saved, parsed.
    std::unique_ptr<TiXmlDocument> savedLevel()
    {
        auto document = std::make_unique<TiXmlDocument>();
        EXPECT_TRUE(document->LoadFile(devFolder.path + "/levels/test.xml"));
        return document;
    }

    ISpyLevelInfo info;
    leveltest::DevFolder devFolder;
};

} // namespace editortest
