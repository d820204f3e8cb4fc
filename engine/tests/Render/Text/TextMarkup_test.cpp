// Rich-text markup: style runs, escapes and punctuation; "#variable#" and "%text%" substitution;
// texts laid out again when a game variable they show changes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/GameData/IGameInfo.h"
#include "Core/Util/Log.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Support/FileTestSupport.h"
#include "Support/RichTextSupport.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextMarkup.h"

namespace {

using Runs = std::vector<std::pair<std::string, std::string>>;  // (attributes, text)

Runs runsOf(const std::string& line)
{
    Runs runs;
    for (const StyleRun& run : parseStyleRuns(line))
        runs.emplace_back(run.attributes, run.text);
    return runs;
}

class GameInfo : public IGameInfo
{
public:
    std::string getLocalString(const std::string& name, const std::string& defaultValue) override
    {
        auto it = locals.find(name);
        return it == locals.end() ? defaultValue : it->second;
    }
    void setLocalString(const std::string& name, const std::string& value) override { locals[name] = value; }
    std::map<std::string, std::string> locals;
};

// The resource manager as the program wires it: the texts' directory, told of every variable
// change. (Set again here: other tests may have replaced the handler.)
Core::ResourceManagerImpl& wiredManager()
{
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    TextDirectory::install(&manager);
    IGameInfo::setTextsVariableHandler([&manager](const std::string& name, const std::string& value) {
        manager.setTextsVariable(name, value);
    });
    return manager;
}

void addText(const std::string& id, const std::string& source)
{
    Core::ResourceManagerImpl::instance().addText({id, "", source});
}

class TextMarkupTest : public ::testing::Test
{
protected:
    TextMarkupTest()
    {
        style.font = richtext::makeMonoFont("mono", 10, 10, 20);
    }
    ~TextMarkupTest() override { manager.ClearTexts(); }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    richtext::FontState fonts;
    TextStyle style;
    GameInfo info;
    Core::ResourceManagerImpl& manager = wiredManager();
};

TEST_F(TextMarkupTest, StyleRunsEscapesAndPunctuation)
{
    struct Case
    {
        const char* line;
        Runs runs;
        int syntaxErrors;
    };
    const Case cases[] = {
        {"plain words", {{"", "plain words"}}, 0},
        {"{color=red}red{} plain", {{"color=red", "red"}, {"", " plain"}}, 0},
        {"a {x=1}b{}c{y=2}d{ignored}", {{"", "a "}, {"x=1", "b"}, {"", "c"}, {"y=2", "d"}}, 0},
        {"Hi, you!", {{"", "Hi"}, {"punctuation", ","}, {"", " you"}, {"punctuation", "!"}}, 0},
        {"-5.5", {{"punctuation", "-"}, {"", "5"}, {"punctuation", "."}, {"", "5"}}, 0},
        {"{s=1}a, b{}", {{"s=1", "a, b"}}, 0},                       // not split inside a run
        {"a \\{b\\} c", {{"", "a {b} c"}}, 0},                       // escaped braces open nothing
        {"{c=1}x\\{y{}", {{"c=1", "x{y"}}, 0},
        {"a\\b\\{", {{"", "a\\b\\{"}}, 0},                            // a lone backslash ends unescaping
        {"{}{}", {{"", ""}}, 0},
        {"{color=red}text", {{"", "{color=red}text"}}, 1},           // unclosed: raw text
        {"{color=red}Hi, there", {{"", "{color=red}Hi"}, {"punctuation", ","}, {"", " there"}}, 1},
        {"ok {b=1}x{} {color=red", {{"", "ok "}, {"b=1", "x"}, {"", " {color=red"}}, 1},
        {"a\\,b", {{"", "a\\"}, {"punctuation", ","}, {"", "b"}}, 0},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t errorsBefore = log.count("syntax error in");
        EXPECT_EQ(runsOf(c.line), c.runs);
        EXPECT_EQ(log.count("syntax error in \"" + std::string(c.line) + "\""), std::size_t(c.syntaxErrors));
        EXPECT_EQ(log.count("syntax error in") - errorsBefore, std::size_t(c.syntaxErrors));
    }
}

TEST_F(TextMarkupTest, SubstitutesVariablesAndTexts)
{
    addText("greet", "Hello %name%");
    addText("score", "#global:score#");
    info.setGlobalString("score", "7");
    info.setString("global:name", "Ann");
    info.setString("a", "x");
    info.locals["hero"] = "Bo";

    struct Case
    {
        const char* source;
        const char* result;
        bool usesVariables;
    };
    const Case cases[] = {
        {"#a##b#", "x#b#", true},              // the "#" right after a value is not an opener
        {"##", "#", false},
        {"a ## b", "a # b", false},
        {"100%%", "100%", false},
        {"Hi #global:name#, #local:hero#!", "Hi Ann, Bo!", true},
        {"[#temp:missing#]", "[]", true},
        {"#a", "#a", false},
        {"50% off", "50% off", false},
        {"%greet%!", "Hello %name%!", false},   // inserted as stored
        {"%score%", "#global:score#", true},    // a text that shows variables counts
        {"#a#%%", "x%", true},
        {"[%unknown%]", "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string text = c.source;
        std::map<std::string, std::string> localVars;
        EXPECT_EQ(substituteMarkers(text, localVars), c.usesVariables);
        EXPECT_EQ(text, c.result);
    }
    EXPECT_EQ(log.count("Not found text: unknown"), 1u);

    // Values read are kept, and kept values win over the game's.
    std::map<std::string, std::string> localVars;
    std::string text = "#a#";
    substituteMarkers(text, localVars);
    EXPECT_EQ(localVars["a"], "x");
    localVars["a"] = "mine";
    text = "#a#";
    substituteMarkers(text, localVars);
    EXPECT_EQ(text, "mine");
}

TEST_F(TextMarkupTest, UnknownTextWithoutDirectoryIsLoggedAndEmpty)
{
    TextDirectory::install(nullptr);
    std::string text = "<%nothing%>";
    std::map<std::string, std::string> localVars;
    EXPECT_FALSE(substituteMarkers(text, localVars));
    EXPECT_EQ(text, "<>");
    EXPECT_EQ(log.count("Not found text: nothing"), 1u);
    TextDirectory::install(&manager);
}

TEST_F(TextMarkupTest, TextsRefreshWhenTheirVariablesChange)
{
    info.setString("global:score", "10");

    TText score("Score: #global:score#", "", &style);
    TText plain("No variables", "", &style);
    TText other("#global:lives# lives", "", &style);
    EXPECT_TRUE(score.usesGameVariables());
    EXPECT_FALSE(plain.usesGameVariables());
    EXPECT_EQ(score.getText(), "Score: 10");
    EXPECT_EQ(score.getSize().x, 90);

    info.setString("global:score", "12345");
    EXPECT_TRUE(score.isDirty());
    EXPECT_FALSE(other.isDirty());  // told about a variable it does not show
    EXPECT_FALSE(plain.isDirty());
    EXPECT_EQ(score.getText(), "Score: 12345");
    EXPECT_EQ(score.getSize().x, 120);

    // A change the texts were not told about shows after the manager's update.
    info.setGlobalString("score", "3");
    EXPECT_EQ(score.getText(), "Score: 12345");
    manager.UpdateTexts();
    EXPECT_EQ(score.getText(), "Score: 3");

    // A copy registers itself and follows changes like the original; once gone, it is not told
    // again (the sanitizer would catch a text told after its end).
    {
        auto copy = std::make_unique<TText>(score);
        info.setString("global:score", "4");
        EXPECT_EQ(copy->getText(), "Score: 4");
        TText assigned;
        assigned = *copy;
        info.setString("global:score", "5");
        EXPECT_EQ(assigned.getText(), "Score: 5");
    }
    info.setString("global:score", "6");
    manager.UpdateTexts();
    EXPECT_EQ(score.getText(), "Score: 6");

    // Texts inserted by id bring their variables with them.
    addText("lives", "#global:lives#");
    info.setString("global:lives", "3");
    TText withText("%lives% left", "", &style);
    EXPECT_TRUE(withText.usesGameVariables());
    EXPECT_EQ(withText.getText(), "#global:lives# left");  // inserted after the variable pass
}

TEST_F(TextMarkupTest, XmlTextsWithVariablesAreLaidOutAgainOnFirstUse)
{
    info.setString("global:who", "Ann");
    TiXmlDocument doc;
    doc.Parse("<text font='mono'>Hi #global:who#</text>");
    TText text(doc.RootElement());
    EXPECT_TRUE(text.usesGameVariables());
    EXPECT_TRUE(text.isDirty());
    info.setString("global:who", "Bo");  // a dirty text takes the values it is told
    EXPECT_EQ(text.getText(), "Hi Bo");
}

TEST_F(TextMarkupTest, SetTextForgetsVariableValues)
{
    info.setString("a", "one");
    TText text("#a#", "", &style);
    text.setVariable("a", "two");
    EXPECT_EQ(text.getText(), "two");
    info.setString("a", "three");  // the text has "a": refreshed with the value told
    EXPECT_EQ(text.getText(), "three");
    text.setText("[#a#]");
    EXPECT_EQ(text.getText(), "[three]");
}

} // namespace
