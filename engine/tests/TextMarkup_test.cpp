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

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "FileTestSupport.h"
#include "RichTextSupport.h"
#include "Render/TText.h"
#include "Render/TextMarkup.h"

namespace {

using Runs = std::vector<std::pair<std::string, std::string>>;  // (attributes, text)

// Plain string pairs let the tables below state a line's whole result and compare it with one
// EXPECT_EQ.
Runs runsOf(const std::string& line)
{
    Runs runs;
    for (const StyleRun& run : parseStyleRuns(line))
        runs.emplace_back(run.attributes, run.text);
    return runs;
}

// Only local strings are kept here; the tests' setString and setGlobalString calls go to the base
// class.
class GameInfo : public IGameInfo
{
public:
    std::string getLocalString(const std::string& name, const std::string& defaultValue) override
    {
        // Looked up with find, not operator[], so asking for an unknown name gives the default and
        // adds no entry.
        auto it = locals.find(name);
        return it == locals.end() ? defaultValue : it->second;
    }
    void setLocalString(const std::string& name, const std::string& value) override { locals[name] = value; }
    std::map<std::string, std::string> locals;
};

// What the resource manager does for texts: texts by id (an empty one for unknown ids, logged),
// the registration list, and the two ways of telling registered texts about variables.
class Directory : public TextDirectory
{
public:
    // The handler holds this object's address, so it must be taken away before the object goes. It
    // walks the registration list directly: a setVariable that registered or unregistered a text
    // would invalidate the loop's iterators.
    Directory()
    {
        install(this);
        IGameInfo::setTextsVariableHandler([this](const std::string& name, const std::string& value) {
            for (TText* text : registered)
                text->setVariable(name, value);
        });
    }
    // The order matters. The handler goes first, so no change reaches a half-destroyed list. The
    // stored texts go while the directory is still installed and the list still exists, because a
    // text unregisters itself when destroyed. Left to member destruction, the list would go before
    // the map.
    ~Directory() override
    {
        IGameInfo::setTextsVariableHandler(nullptr);
        texts.clear();
        install(nullptr);
    }

    // Never null: unknown ids share one empty text. The directory owns whatever it returns, so
    // callers must not delete it.
    TText* getText(const std::string& id) override
    {
        auto it = texts.find(id);
        if (it != texts.end())
            return it->second.get();
        logError("ERROR", "Not found text: " + id);
        return &empty;
    }
    void registerText(TText* text) override { registered.push_back(text); }
    // A text that is not in the list is passed over, since erasing end() is undefined.
    void unregisterText(TText* text) override
    {
        auto it = std::find(registered.begin(), registered.end(), text);
        if (it != registered.end())
            registered.erase(it);
    }
    // Names no variable, unlike the handler: each registered text reads its values afresh. This is
    // how a change made without telling the texts reaches them.
    void updateTexts()
    {
        for (TText* text : registered)
            text->Update();
    }
    // Adding under an id already in use destroys the earlier text, and pointers getText gave out
    // for it dangle.
    void add(const std::string& id, const std::string& source) { texts[id] = std::make_unique<TText>(source, "", nullptr); }

    std::map<std::string, std::unique_ptr<TText>> texts;
    // Not owned, and in order of registration, which the tests compare.
    std::vector<TText*> registered;
    TText empty;
};

class TextMarkupTest : public ::testing::Test
{
protected:
    TextMarkupTest()
    {
        style.font = richtext::makeMonoFont("mono", 10, 10, 20);
    }

    filetest::TempWorkingFolder folder;
    // Declared after the folder its file lies in, so the log is destroyed before the folder.
    filetest::LogCapture log{folder.path() / "log.htm"};
    richtext::FontState fonts;
    TextStyle style;
    GameInfo info;
};

TEST_F(TextMarkupTest, StyleRunsEscapesAndPunctuation)
{
    struct Case
    {
        const char* line;
        Runs runs;
        int syntaxErrors;
    };
    // Any brace block closes an open run and its content is dropped, as "{ignored}" shows. An
    // opener with no closer stays in the text with its braces, but punctuation after it is still
    // split off: "{color=red}Hi, there" gives three runs and one logged error.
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
        // The log grows over the whole loop, so the total is compared as a difference, which also
        // catches an error logged for some other text. The count for the exact line is absolute
        // and needs every faulty line to appear once in the table.
        const std::size_t errorsBefore = log.count("syntax error in");
        EXPECT_EQ(runsOf(c.line), c.runs);
        EXPECT_EQ(log.count("syntax error in \"" + std::string(c.line) + "\""), std::size_t(c.syntaxErrors));
        EXPECT_EQ(log.count("syntax error in") - errorsBefore, std::size_t(c.syntaxErrors));
    }
}

TEST_F(TextMarkupTest, SubstitutesVariablesAndTexts)
{
    Directory directory;
    directory.add("greet", "Hello %name%");
    directory.add("score", "#global:score#");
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
    // A doubled marker gives one plain character, and a marker without a partner stays as it is. A
    // missing variable becomes empty but still counts as used; a missing text becomes empty and
    // does not.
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
        // Fresh for each row: values kept from an earlier row would win over the game's.
        std::map<std::string, std::string> localVars;
        EXPECT_EQ(substituteMarkers(text, localVars), c.usesVariables);
        EXPECT_EQ(text, c.result);
    }
    EXPECT_EQ(log.count("Not found text: unknown"), 1u);

    // Values read are kept, and kept values win over the game's.
    std::map<std::string, std::string> localVars;
    // Substitution rewrites the string in place, so the marker has to be written again before the
    // second call.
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
    // No Directory exists in this test, which relies on the destructor of earlier ones having
    // uninstalled them.
    std::string text = "<%nothing%>";
    std::map<std::string, std::string> localVars;
    EXPECT_FALSE(substituteMarkers(text, localVars));
    EXPECT_EQ(text, "<>");
    EXPECT_EQ(log.count("Not found text: nothing"), 1u);
}

TEST_F(TextMarkupTest, TextsRefreshWhenTheirVariablesChange)
{
    // Declared before the texts, so it outlives them and their destructors can still unregister.
    Directory directory;
    info.setString("global:score", "10");

    TText score("Score: #global:score#", "", &style);
    TText plain("No variables", "", &style);
    TText other("#global:lives# lives", "", &style);
    EXPECT_TRUE(score.usesGameVariables());
    EXPECT_FALSE(plain.usesGameVariables());
    EXPECT_EQ(directory.registered, (std::vector<TText*>{&score, &other}));
    EXPECT_EQ(score.getText(), "Score: 10");
    // Nine characters at 10 pixels each; the twelve of "Score: 12345" below give 120.
    EXPECT_EQ(score.getSize().x, 90);

    info.setString("global:score", "12345");
    EXPECT_TRUE(score.isDirty());
    EXPECT_FALSE(other.isDirty());  // told about a variable it does not show
    EXPECT_EQ(score.getText(), "Score: 12345");
    EXPECT_EQ(score.getSize().x, 120);

    // A change the texts were not told about shows after Update.
    info.setGlobalString("score", "3");
    EXPECT_EQ(score.getText(), "Score: 12345");
    directory.updateTexts();
    EXPECT_EQ(score.getText(), "Score: 3");

    // A copy registers itself and follows changes like the original.
    {
        TText copy(score);
        EXPECT_EQ(directory.registered.size(), 3u);
        info.setString("global:score", "4");
        EXPECT_EQ(copy.getText(), "Score: 4");
        EXPECT_EQ(score.getText(), "Score: 4");
    }
    EXPECT_EQ(directory.registered.size(), 2u);  // unregistered by its destructor

    // Texts inserted by id bring their variables with them.
    directory.add("lives", "#global:lives#");
    TText withText("%lives% left", "", &style);
    EXPECT_TRUE(withText.usesGameVariables());
    // Built last, so it stands at the back whether or not the stored "lives" text registered too.
    EXPECT_EQ(directory.registered.back(), &withText);
}

TEST_F(TextMarkupTest, XmlTextsWithVariablesAreLaidOutAgainOnFirstUse)
{
    Directory directory;
    info.setString("global:who", "Ann");
    TiXmlDocument doc;
    doc.Parse("<text font='mono'>Hi #global:who#</text>");
    TText text(doc.RootElement());
    EXPECT_TRUE(text.usesGameVariables());
    EXPECT_TRUE(text.isDirty());
    EXPECT_EQ(directory.registered, (std::vector<TText*>{&text}));
    info.setString("global:who", "Bo");  // a dirty text takes the values it is told
    EXPECT_EQ(text.getText(), "Hi Bo");
}

TEST_F(TextMarkupTest, SetTextForgetsVariableValues)
{
    Directory directory;
    info.setString("a", "one");
    TText text("#a#", "", &style);
    // Tells this text alone. The game still holds "one", so "two" can only come from the text's
    // own kept value.
    text.setVariable("a", "two");
    EXPECT_EQ(text.getText(), "two");
    info.setString("a", "three");  // the text has "a": refreshed with the value told
    EXPECT_EQ(text.getText(), "three");
    text.setText("[#a#]");
    EXPECT_EQ(text.getText(), "[three]");
}

} // namespace
