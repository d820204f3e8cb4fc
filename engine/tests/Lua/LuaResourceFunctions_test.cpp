// The script functions that reach the resource manager: a script loads a description file and a
// text table, and asks for a text.
#include "Core/Util/LocaleSettings.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Support/FileTestSupport.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void writeFile(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

bool scriptSays(const std::string& expression)
{
    Lua::DoString("scriptAnswer = " + expression);
    lua_getglobal(Lua::mainState, "scriptAnswer");
    const bool answer = lua_toboolean(Lua::mainState, -1) != 0;
    lua_pop(Lua::mainState, 1);
    return answer;
}

} // namespace

TEST(LuaResourceFunctions, ScriptsLoadDescriptionsAndTextTables)
{
    filetest::TempWorkingFolder folder;
    Core::LocaleSettings::language = "English";
    Lua::Init();
    Lua::RegisterEngineApi(Lua::mainState);
    writeFile("res.xml", "<Resources><Textures group=\"Demo\" upload=\"false\">"
                         "<texture id=\"scriptTexture\" path=\"textures/none.png\"/>"
                         "</Textures></Resources>");
    writeFile("texts.xml",
              "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
              "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><ss:Worksheet ss:Name=\"T\"><Table>"
              "<Row><Cell><Data ss:Type=\"String\">ID</Data></Cell><Cell><Data ss:Type=\"String\">A</Data></Cell>"
              "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>"
              "<Row><Cell><Data ss:Type=\"String\">scriptText</Data></Cell><Cell/>"
              "<Cell><Data ss:Type=\"String\">Hello</Data></Cell></Row>"
              "</Table></ss:Worksheet></Workbook>");

    Lua::DoString("LoadResource('res.xml')");
    EXPECT_TRUE(Core::ResourceManagerImpl::instance().hasTexture("scriptTexture"));

    EXPECT_FALSE(scriptSays("IsTextExist('scriptText')"));
    Lua::DoString("LoadText('texts.xml')");
    EXPECT_TRUE(scriptSays("IsTextExist('scriptText')"));
    Lua::DoString("ClearTexts()");
    EXPECT_FALSE(scriptSays("IsTextExist('scriptText')"));

    // Groups by name reach the manager: an explicit upload holds the group, a release lets it go.
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    Lua::DoString("UploadResourceGroup('Demo')");
    EXPECT_EQ(manager.groupCounter(Core::ResourceKind::Textures2D, "Demo"), 1);
    Lua::DoString("ReleaseResourceGroup('Demo')");
    EXPECT_EQ(manager.groupCounter(Core::ResourceKind::Textures2D, "Demo"), 0);

    // Without a window the mode switches are no script errors.
    EXPECT_TRUE(scriptSays("pcall(SetWindowedMode) and pcall(SetFullscreenMode)"));
}
