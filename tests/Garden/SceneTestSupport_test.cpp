// The scene-object test harness answers as the services it stands in for: script functions record
// the calls the game makes by name, queued messages are read back, sounds keep their handles.
#include "Garden/Support/SceneTestSupport.h"

#include "Core/App/MessageManagerImpl.h"
#include "Lua/CallLuaFunction.h"

#include <gtest/gtest.h>

namespace {

// Checks the harness itself, since a wrong record here would mislead the scene tests that compare
// against it.
class SceneTestSupport : public scenetest::SceneObjectTest
{
};

TEST_F(SceneTestSupport, ScriptCallsAndQueuedMessagesAreRecorded)
{
    scenetest::LuaCallRecorder scripts({"OnClickGarden", "StartEndGameEffect"});
    CallLuaFunctionWithString("OnClickGarden", "Bench");
    CallLuaFunctionWithMessage("StartEndGameEffect", Message("Fire", "2"));
    CallLuaFunction("OnClickGarden");
    // Both functions write to one list, so the order between them is kept. A message is shown as
    // publisher/data, and a call without arguments leaves the brackets empty.
    EXPECT_EQ(scripts.calls(),
              (std::vector<std::string> {"OnClickGarden(Bench)", "StartEndGameEffect(Fire/2)", "OnClickGarden()"}));

    Core::MessageManagerImpl::putMessage(Message("PushDogName", "Rex"));
    Core::MessageManagerImpl::putMessage(Message("CloseWindow"));
    EXPECT_EQ(scenetest::takeQueuedMessages(), (std::vector<std::string> {"PushDogName/Rex", "CloseWindow/"}));
    // Reading the messages also removes them, so a second reading finds none.
    EXPECT_TRUE(scenetest::takeQueuedMessages().empty());
}

TEST_F(SceneTestSupport, SoundsHaveHandles)
{
    sounds.refused.insert("Broken");
    SceneSoundSource& source = sceneSounds();
    const int rain = source.PlaySample("Rain", true);
    // A refused sample uses up no handle, but its Play call is still recorded.
    EXPECT_EQ(source.PlaySample("Broken", false), -1);
    EXPECT_TRUE(source.IsSamplePlaying(rain));
    EXPECT_FALSE(source.IsSamplePlaying(-1));
    EXPECT_TRUE(source.SetSampleVolume(rain, 0.5f));
    // Handle 7 was never given out: the call fails and is recorded all the same.
    EXPECT_FALSE(source.SetSamplePan(7, 1.0f));
    sounds.finish(rain);
    EXPECT_FALSE(source.IsSamplePlaying(rain));
    // A finished sound keeps its entry, so its last volume can still be read.
    EXPECT_EQ(sounds.find(rain)->volume, 0.5f);
    // IsSamplePlaying and the test's own finish leave no record.
    EXPECT_EQ(sounds.calls, (std::vector<std::string> {"Play(Rain,loop)", "Play(Broken)", "SetSampleVolume(1,0.5)",
                                                       "SetSamplePan(7,1)"}));
}

} // namespace
