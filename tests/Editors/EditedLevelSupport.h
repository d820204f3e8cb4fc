#pragma once
// Shared by the editor tests that work on a loaded level: "levels/test.xml" written from a text,
// loaded with "DevMode" on and the settings given, and the field switched to edit mode with F2.
#include "../SceneObjects/SceneObjectTestSupport.h"
#include "Levels/ISpyLevelInfo.h"

#include <gtest/gtest.h>

namespace editortest {

class EditedLevelTest : public scenetest::SceneTest
{
protected:
    void openLevel(const char* level, const char* settings)
    {
        writePicture("levels/pics/cup.png", 40, 20);
        gameInfo.setGlobalBool("DevMode", true);
        writeSettings(settings);
        field->LoadSettings(settingsRoot(settings));
        filetest::writeFile("levels/test.xml", level);
        info.id = "test";
        info.file = "levels/test.xml";
        field->LoadLevel(info);
        field->AcceptMessage(Message("KeyPress", "-113"));
        ASSERT_TRUE(editMode);
    }

    ISpyLevelInfo info;
};

} // namespace editortest
