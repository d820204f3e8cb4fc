// The credits screen on the recording device: page timing and the letters' arrival and departure,
// the object timetable's fades, "ResetPerson" and placement, the frozen clock of objects without a
// time scale, the letter pool's reuse, the fade and "Exit", the developer keys, and the files'
// bad entries left out.
#include "Bonus/Credits.h"
#include "Bonus/CreditsParticle.h"
#include "Bonus/CreditsPerson.h"
#include "Bonus/CreditsPredmet.h"
#include "Core/App/EffectObserver.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/EffectsLibrary.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "Support/RichTextSupport.h"
#include "math/Random.h"

#include <rapidxml.hpp>

#include <filesystem>
#include <string>

namespace {

// Letters 10 wide; the title font's lines 20 high, the others' 16. Their textures, "uploaded" to
// the recording device, are returned for release.
std::vector<std::shared_ptr<Render::Texture>> makeCreditsFonts(Render::RecordingDevice& device)
{
    // The vector shares ownership with the fonts, so the textures are still valid when TearDown
    // hands them back to the device.
    std::vector<std::shared_ptr<Render::Texture>> textures;
    for (const auto& [name, height] : {std::pair<const char*, int> {"CreditsTitle", 20}, {"CreditsFont", 16}}) {
        Render::Font* font = richtext::makeMonoFont(name, 10, 10, height);
        font->texture = std::make_shared<Render::Texture>();
        device.Upload(font->texture.get());
        textures.push_back(font->texture);
    }
    return textures;
}

// A person's animation is declared with frames nobody reads: the tests drive its clock only.
constexpr const char* kCreditsAnimations =
    "<Resources><StreamingAnimations upload='false'>"
    "<animation id='CreditsTestWalk' path='none/walk'><playback fps='10' loop='true'/></animation>"
    "<animation id='CreditsTestWave' path='none/wave'><playback fps='10' loop='true'/></animation>"
    "</StreamingAnimations></Resources>";

// The place (11, 22) differs from the Pos used in the timetables, so a test can tell which of the
// two an object took. There is one AnimShift for each Anim, since a person with fewer is left out.
// Passing an empty `extra` gives an object without a time scale.
std::string person(const std::string& name, const std::string& extra = "timeScale='1'")
{
    return "<Object name='" + name + "' type='CreditsPerson' texID='' x='11' y='22' " + extra +
           "><AddParameters size='1'><Anim name='CreditsTestWalk'/><Anim name='CreditsTestWave'/>"
           "<AnimShift x='0' y='0'/><AnimShift x='5' y='5'/></AddParameters></Object>";
}

std::string predmet(const std::string& name)
{
    return "<Object name='" + name + "' type='CreditsPredmet' texID='' timeScale='1'><AddParameters><Pos x='1' y='2'/>"
           "</AddParameters></Object>";
}

// The pause comes before the time on screen, both in seconds. A missing Pos argument places the
// object at (0, 0).
std::string entry(const std::string& name, float pause, float time, int x = 0, int y = 0)
{
    return "<Objects name='" + name + "' pause='" + std::to_string(pause) + "' timeOnScreen='" + std::to_string(time) +
           "'><Pos x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/></Objects>";
}

// Four frames of a tenth of a second in each animation.
void fourFrames(CreditsPerson& person)
{
    // No frames were loaded, so the clock's limits are set by hand. lastFrame is inclusive: frames
    // 0 to 3 at 0.1 s make a loop of 0.4 s, the figure the timing in the tests below rests on.
    for (auto& animation : person.animations) {
        animation->frameCount = 4;
        animation->firstFrame = 0;
        animation->lastFrame = 3;
        animation->frameDuration = 0.1f;
    }
}

class CreditsTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        // A fixed seed gives the same random values on every run, so a failure can be repeated.
        math::srand(11);
        fontTextures = makeCreditsFonts(device);
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        // Labels name these texts by their ids. The line break takes no letter: 4 for "Team" and 6
        // for "Ann Bo", blank included, make 10.
        resources.addText({"CreditsTestPage1", "", "Team\nAnn Bo"});
        resources.addText({"CreditsTestPage2", "", "Kiss"});
        // The resource manager is one instance for the whole process, so the animations may still
        // be there from an earlier test; they are loaded only if they are not.
        if (!resources.getStreamingAnimation("CreditsTestWalk")) {
            filetest::writeFile("credits_animations.xml", kCreditsAnimations);
            resources.LoadResource("credits_animations.xml");
        }
        // The effects library is shared by the tests too. Clearing it first leaves "Sparks" from
        // this file as its only content.
        EffectsLibrary::Clear();
        filetest::writeFile("credits_fx.xml", "<Effects version=\"2\"><Effect name=\"Sparks\">"
                                              "<ParticleSystem numOfParticles=\"2\"/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("credits_fx.xml", "Common"));
    }

    void TearDown() override
    {
        // The order matters: the widget goes first, while the effects, textures and device it may
        // use still exist. The effect observer then gets a step of no time before the library is
        // emptied, and the textures are released before the base class ends its own set-up.
        widget.reset();
        Core::effectObserver.Update(0.0f);
        EffectsLibrary::Clear();
        for (const auto& texture : fontTextures)
            device.ReleaseTexture(texture.get());
        GameWidgetTest::TearDown();
    }

    // Must be called before make: the objects are already there once the widget is built, without
    // any message. A later call replaces the whole file.
    void writeObjects(const std::string& objects)
    {
        filetest::writeFile(Credits::kPurchasesFile, "<Credits><Objects>" + objects + "</Objects></Credits>");
    }

    void writeSettings(const std::string& body) { filetest::writeFile(Credits::kSettingsFile, "<Settings>" + body + "</Settings>"); }

    void make(const std::string& labels)
    {
        // The new widget is built before the old one is destroyed, so for a moment both exist when
        // a test calls this twice.
        widget = gamewidgets::make<Credits>("<Credits name='Credits'>" + labels + "</Credits>");
        ASSERT_NE(widget, nullptr);
    }

    // Steps of 1/16 s (exact in binary) for the seconds given.
    void run(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole step: 0.0625 s gives 1.5 and so one step, 0.375 s
        // gives six. Times in the tables are multiples of 1/16, so repeated runs do not drift.
        for (int step = 0; step < static_cast<int>(seconds * 16.0f + 0.5f); ++step)
            widget->Update(kStep);
    }

    // The active letters' arrival speeds: all waiting (0), arriving (+) or leaving (-).
    // Only the letters that are among `of`.
    char letterPhase(const std::string& of) const
    {
        // Stays '?' when no active letter matches, so a page without letters cannot pass for a
        // waiting one.
        char phase = '?';
        for (const CreditsLetter& letter : widget->getLetters()) {
            if (!letter.active || of.find(letter.letter) == std::string::npos)
                continue;
            const char now = letter.appearanceSpeed == 0.0f ? '0' : (letter.appearanceSpeed > 0.0f ? '+' : '-');
            // Two different phases among the matching letters give 'x'; the caller learns that
            // they disagree, not which they are.
            if (phase != '?' && phase != now)
                return 'x';
            phase = now;
        }
        return phase;
    }

    static constexpr float kStep = 1.0f / 16.0f;
    richtext::FontState fonts;
    std::vector<std::shared_ptr<Render::Texture>> fontTextures;
    filetest::LogCapture log {folder.path() / "log.htm"};
    GameInfo state;
    std::unique_ptr<Credits> widget;
};

// The cycle is 8 s long: page 0 runs from 0 to 5, page 1 from 5 to 8, and page 0 starts again at
// 8.
constexpr const char* kTwoPages = "<Label time='5' text='CreditsTestPage1'/><Label time='3' text='CreditsTestPage2'/>";

} // namespace

TEST_F(CreditsTest, PagesOfFiveAndThreeSecondsCycleTheirLettersArriveAfterASecondAndLeaveInTheLast)
{
    writeObjects("");
    // One set of flight points for each of the two pages; the set whose number is the current page
    // is the enabled one.
    writeSettings("<Points Number='0'/><Points Number='1'/>");
    make(kTwoPages);
    widget->AcceptMessage(Message("Reset"));
    const auto active = [&] {
        int n = 0;
        for (const CreditsLetter& letter : widget->getLetters())
            n += letter.active;
        return n;
    };
    EXPECT_EQ(active(), 10) << "\"Team\" and \"Ann Bo\" (its blank too)";
    EXPECT_TRUE(widget->getFlightSets()[0].IsEnabled());
    EXPECT_FALSE(widget->getFlightSets()[1].IsEnabled());
    // Each row: run to that time since "Reset", then look.
    // The letters of page 0 and of page 1.
    const std::string first = "TeamAnnBo ";
    // These characters share none with page 0's, so letterPhase can look at the new page alone
    // while the old one's letters are still flying off. The second "s" of "Kiss" needs no entry of
    // its own, as this is a set to search in.
    const std::string second = "Kis";
    // The limits lie just past a whole second. On page 0, at 4.0 s exactly one second is left and
    // the letters still arrive; at 4.0625 s only 0.9375 s is left and they leave. The flight set
    // follows the same pattern at half a second: open with 0.5 s left, closed with 0.4375 s.
    const struct
    {
        float at;
        int page;
        const std::string& of;
        char letters;
        bool set0;
        bool set1;
    } rows[] = {
        {1.0f, 0, first, '0', true, false},   // the letters wait out the first second
        {1.0625f, 0, first, '+', true, false},
        {4.0f, 0, first, '+', true, false},
        {4.0625f, 0, first, '-', true, false},   // leaving in the last second
        {4.5f, 0, first, '-', true, false},
        {4.5625f, 0, first, '-', false, false},   // the page's flight path closes in its last half second
        {5.0f, 1, second, '0', false, true},
        {6.0f, 1, second, '0', false, true},
        {6.0625f, 1, second, '+', false, true},
        {7.0625f, 1, second, '-', false, true},
        {8.0f, 0, first, 'x', true, false},   // page 0 again, beside its first letters still leaving
        {13.0f, 1, second, 'x', false, true},
    };
    float now = 0.0f;
    for (const auto& row : rows) {
        run(row.at - now);
        now = row.at;
        EXPECT_EQ(widget->getPage(), row.page) << row.at;
        // An 'x' in a row switches the check off. When a page comes round again, its waiting
        // letters have the same characters as those still leaving from its former turn, and
        // letterPhase cannot separate them.
        if (row.letters != 'x') {
            EXPECT_EQ(letterPhase(row.of), row.letters) << row.at;
        }
        EXPECT_EQ(widget->getFlightSets()[0].IsEnabled(), row.set0) << row.at;
        EXPECT_EQ(widget->getFlightSets()[1].IsEnabled(), row.set1) << row.at;
    }
    // The timer counts down. At 13 s (5 + 3 + 5) page 1 has just begun, so its full 3 s are left.
    EXPECT_FLOAT_EQ(widget->getTimer(), 3.0f) << "page 1 again, from its start";
    for (const Butterfly& butterfly : widget->getButterflies()) {
        EXPECT_GE(butterfly.scale, 0.15f);
        EXPECT_LT(butterfly.scale, 0.22f);
    }
    widget->Draw();
}

TEST_F(CreditsTest, AnEntryWaitsItsPauseFadesInForAThirdStaysAndFadesOut)
{
    writeObjects("<Object name='Sparks' type='CreditsParticle' texID='' timeScale='1'>"
                 "<AddParameters nameEffect='Sparks' needFinish='true'/></Object>");
    writeSettings("<CreditsIter numIter='0'>" + entry("Sparks", 2.0f, 4.0f, 30, 40) + "</CreditsIter>");
    // A page of 100 s keeps the screen on page 0 throughout, so no page change can start or stop
    // the entry.
    make("<Label time='100' text='CreditsTestPage2'/>");
    widget->AcceptMessage(Message("Reset"));
    auto* sparks = dynamic_cast<CreditsParticle*>(widget->getObject("Sparks"));
    ASSERT_NE(sparks, nullptr);
    // A reference into the widget's own list, so the rows below see the live entry; nothing here
    // may reload the timetable while it is in use.
    const CreditsIterEntry& line = widget->getEntries().at(0);
    // Each row: the time since "Reset", the entry's state, its alpha within [low, high], whether the
    // object's clock has started its effect.
    const struct
    {
        float at;
        int state;
        float low;
        float high;
        bool effect;
    } rows[] = {
        {1.9375f, CreditsIterEntry::kArriving, 0.0f, 0.0f, false},   // hidden through the pause
        {2.0625f, CreditsIterEntry::kArriving, 0.0f, 0.1875f, true},   // updated from the pause's end
        {2.25f, CreditsIterEntry::kArriving, 0.5f, 0.75f, true},
        {2.4375f, CreditsIterEntry::kShown, 1.0f, 1.0f, true},   // in after a third of a second
        {6.3125f, CreditsIterEntry::kShown, 1.0f, 1.0f, true},   // four seconds on screen
        {6.5f, CreditsIterEntry::kLeaving, 0.8f, 0.82f, true},
        {6.8125f, CreditsIterEntry::kIdle, 0.0f, 0.0f, true},   // out after a third of a second
    };
    EXPECT_FLOAT_EQ(sparks->x, 0.0f);
    float now = 0.0f;
    for (const auto& row : rows) {
        run(row.at - now);
        now = row.at;
        widget->Draw();
        EXPECT_EQ(line.state, row.state) << row.at;
        EXPECT_GE(line.alpha, row.low) << row.at;
        EXPECT_LE(line.alpha, row.high) << row.at;
        // The effect is kept after the object has faded out: the last row is idle with alpha 0 and
        // still expects it.
        EXPECT_EQ(sparks->keptEffect != nullptr, row.effect) << row.at;
    }
    EXPECT_FLOAT_EQ(sparks->x, 30.0f) << "placed at the entry's Pos when drawn";
}

TEST_F(CreditsTest, CharactersAreResetWhenTheirEntryStartsAndOnlyTheButlerAndDogKeepTheirPlace)
{
    writeObjects(person("LittlePeople") + person("LittlePeople2") + person("Dog") + person("Stranger"));
    writeSettings("<CreditsIter numIter='0'>" + entry("LittlePeople", 0, 9, 300, 100) +
                  entry("LittlePeople2", 0, 9, 300, 100) + entry("Dog", 0, 9, 300, 100) +
                  entry("Stranger", 0, 9, 300, 100) + "</CreditsIter>");
    make("<Label time='100' text='CreditsTestPage2'/>");
    // Every person starts on its second animation, so a reset shows as a return to 0. The
    // reference cast throws if an object came out as another type.
    for (const char* name : {"LittlePeople", "LittlePeople2", "Dog", "Stranger"})
        dynamic_cast<CreditsPerson&>(*widget->getObject(name)).current = 1;
    widget->AcceptMessage(Message("Reset"));
    // Being reset and being placed are separate rules, both decided by the object's name:
    // "LittlePeople2" is reset and yet moved, "Stranger" is moved without a reset.
    const struct
    {
        const char* name;
        int current;
        float x;
    } rows[] = {
        {"LittlePeople", 0, 11.0f},   // reset, left where the purchases file put it
        {"LittlePeople2", 0, 300.0f},   // reset, placed at the entry's Pos
        {"Dog", 0, 11.0f},
        {"Stranger", 1, 300.0f},   // not a character of the house: no reset
    };
    // Objects take the entry's Pos when drawn, so x may be read only after this. No Update runs in
    // between, so `current` can have changed through the reset alone.
    widget->Draw();
    for (const auto& row : rows) {
        auto& each = dynamic_cast<CreditsPerson&>(*widget->getObject(row.name));
        EXPECT_EQ(each.current, row.current) << row.name;
        EXPECT_FLOAT_EQ(each.x, row.x) << row.name;
    }
}

TEST_F(CreditsTest, ObjectsWithoutATimeScaleStandStill)
{
    // "Frozen" and "Moving" differ in nothing but their names and the time scale, so the time
    // scale must be the cause of any difference between them.
    writeObjects(person("Frozen", "") + person("Moving") +
                 "<Object name='Still' type='CreditsParticle' texID=''><AddParameters nameEffect='Sparks' "
                 "needFinish='1'/></Object>");
    make("<Label time='100' text='CreditsTestPage2'/>");
    auto& frozen = dynamic_cast<CreditsPerson&>(*widget->getObject("Frozen"));
    auto& moving = dynamic_cast<CreditsPerson&>(*widget->getObject("Moving"));
    auto& still = dynamic_cast<CreditsParticle&>(*widget->getObject("Still"));
    fourFrames(frozen);
    fourFrames(moving);
    bool movingChanged = false;
    // 40 steps of 0.1 s are 4 s, about ten loops of 0.4 s. The objects are updated directly
    // because no timetable entry would bring them on screen.
    for (int step = 0; step < 40; ++step) {
        for (GardenObject* object : {static_cast<GardenObject*>(&frozen), static_cast<GardenObject*>(&moving),
                                     static_cast<GardenObject*>(&still)})
            object->Update(0.1f);
        // The flag remembers any change: with two animations in turn, `current` may well be back
        // at 0 after the last step.
        movingChanged = movingChanged || moving.current != 0;
    }
    EXPECT_TRUE(movingChanged);
    EXPECT_EQ(frozen.animations[0]->currentFrame, 0);
    EXPECT_EQ(frozen.current, 0);
    EXPECT_EQ(still.keptEffect, nullptr) << "the effect never starts";
    EXPECT_EQ(still.particleEffects.size(), 0u);
}

TEST_F(CreditsTest, APersonMovesToItsNextAnimationWhenOneLoopsBackAndStartsAgainOnReset)
{
    writeObjects(person("Walker"));
    make("<Label time='100' text='CreditsTestPage2'/>");
    auto& walker = dynamic_cast<CreditsPerson&>(*widget->getObject("Walker"));
    fourFrames(walker);
    std::vector<int> order {walker.current};
    // 30 steps of 0.05 s are 1.5 s. Loops end near 0.4, 0.8 and 1.2 s and the next would end at
    // 1.6 s, so there are three changes, and after the second animation the first comes round
    // again.
    for (int step = 0; step < 30; ++step) {
        walker.Update(0.05f);
        if (walker.current != order.back())
            order.push_back(walker.current);
    }
    EXPECT_EQ(order, (std::vector<int> {0, 1, 0, 1})) << "each loop of four frames hands over";
    // The walk above ended on animation 1, so the 0 expected here can only come from the reset.
    walker.AcceptMessage(Message("ResetPerson"));
    EXPECT_EQ(walker.current, 0);
    walker.AcceptMessage(Message("Finish"));
}

TEST_F(CreditsTest, APagePastTheFreeLettersTakesTheOldestStillLeavingOnes)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    resources.addText({"CreditsTestLong1", "", std::string(300, 'a')});
    resources.addText({"CreditsTestLong2", "", std::string(150, 'b')});
    writeObjects("");
    make("<Label time='2' text='CreditsTestLong1'/><Label text='CreditsTestLong2'/>");
    EXPECT_FLOAT_EQ(widget->getLabels()[1].time, 2.0f) << "a label without time repeats the one before";
    // Exactly the first page's 2 s, so the second page has just been laid out and its letters have
    // not begun to move.
    run(2.0f);
    ASSERT_EQ(widget->getPage(), 1);
    // The first page took slots 0 to 299. The second takes 300 to 399 and goes on at 0 to 49, over
    // letters of the first: 300 + 150 - 400 = 50.
    EXPECT_EQ(widget->getNextLetter(), 50) << "300 + 150 letters wrap round the pool of 400";
    const std::vector<CreditsLetter>& letters = widget->getLetters();
    const int firstX = 400 - 1500 / 2;   // the line of 150 letters 10 wide, centred
    // Both ends of both stretches are checked. k is the letter's position in its line: slot 300 is
    // 0, 399 is 99, 0 is 100 and 49 is 149, so the line runs on across the wrap.
    for (int i : {300, 399, 0, 49}) {
        const int k = i >= 300 ? i - 300 : i + 100;
        EXPECT_EQ(letters[static_cast<std::size_t>(i)].letter, "b") << i;
        EXPECT_EQ(letters[static_cast<std::size_t>(i)].home.x, firstX + 10 * k) << i;
        EXPECT_EQ(letters[static_cast<std::size_t>(i)].appearanceSpeed, 0.0f) << i;
    }
    // Slot 50 is the first one the new page did not need, so it still holds a letter of the old
    // page.
    EXPECT_EQ(letters[50].letter, "a");
    EXPECT_LT(letters[50].appearanceSpeed, 0.0f) << "the rest of the last page is still leaving";
}

TEST_F(CreditsTest, AClickReversesTheFadeAndTheFadedScreenPostsExitEveryFrame)
{
    writeObjects("");
    make("");   // no label: the screen never pages
    // The fade rises by 1 a second, so half a second leaves it at half.
    run(0.5f);
    EXPECT_FLOAT_EQ(widget->getFade(), 0.5f);
    EXPECT_FALSE(widget->MouseDown(IPoint(10, 10))) << "the press is left to others";
    run(0.25f);
    EXPECT_FLOAT_EQ(widget->getFade(), 0.25f) << "it falls from where it was";
    EXPECT_TRUE(widgettest::takeMessages().empty());
    // Six steps. Four bring the fade from 0.25 to 0, and the two frames after that post one "Exit"
    // each; the frame that reaches 0 posts none.
    run(0.375f);
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Exit ", "Exit "}));
    EXPECT_EQ(widget->getPage(), 0);
    widget->Draw();

    // "u" starts again only in developer mode.
    widget->AcceptMessage(Message("KeyPress", "117"));
    EXPECT_FALSE(widget->isFadingIn());
    state.setGlobalBool("DevMode", true);
    widget->AcceptMessage(Message("KeyPress", "117"));
    EXPECT_TRUE(widget->isFadingIn());
    // This test writes no settings file. Its absence is logged once in all, the start by the key
    // included, and does not stop the screen from working.
    EXPECT_EQ(log.count("Credits_Settings.xml is missing"), 1u);
    widget->Draw();
    state.setGlobalBool("DevMode", false);
}

TEST_F(CreditsTest, BadObjectsAndTimetableLinesAreLeftOutAndAMissingFileShowsNothing)
{
    std::string second = predmet("Pic");
    // Swaps five characters for five, which turns the Pos from x = 1 into x = 9 and leaves the
    // name alone. Two objects called "Pic" can then be told apart.
    second.replace(second.find("x='1'"), 5, "x='9'");
    writeObjects("<Object name='Bare' type='CreditsPerson'><AddParameters size='1'/></Object>"
                 "<Object name='FewShifts' type='CreditsPerson'><AddParameters><Anim name='CreditsTestWalk'/>"
                 "</AddParameters></Object>" +
                 predmet("Pic") + second + "<Object name='Odd' type='Unknown'/>");
    // Page 2 stands before page 1 to show the sorting. Of the four lines two remain: "Ghost" was
    // never declared, and "Bare" was declared but refused, which comes to the same for the
    // timetable.
    writeSettings("<CreditsIter numIter='2'>" + entry("Pic", 0, 1) + "</CreditsIter><CreditsIter numIter='1'>" +
                  entry("Ghost", 0, 1) + entry("Bare", 0, 1) + entry("Pic", 0, 1) + "</CreditsIter>");
    make("<Label time='4' text='CreditsTestPage2'/>");
    widget->AcceptMessage(Message("Reset"));
    for (const char* name : {"Bare", "FewShifts", "Odd"})
        EXPECT_EQ(widget->getObject(name), nullptr) << name;
    EXPECT_EQ(log.count("\"Bare\" is left out: it has no \"Anim\""), 1u);
    EXPECT_EQ(log.count("\"FewShifts\" is left out: it has fewer \"AnimShift\""), 1u);
    EXPECT_EQ(log.count("\"Odd\" of unknown type"), 1u);
    auto* pic = dynamic_cast<CreditsPredmet*>(widget->getObject("Pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pos.x, 1) << "the first of a name is kept";
    ASSERT_EQ(widget->getEntries().size(), 2u) << "the lines for missing objects are left out";
    EXPECT_EQ(widget->getEntries()[0].iteration, 1) << "sorted by page";
    EXPECT_EQ(widget->getEntries()[1].iteration, 2);
    EXPECT_EQ(log.count("no object \"Ghost\""), 1u);
    EXPECT_EQ(log.count("no object \"Bare\""), 1u);

    // Only the purchases file goes; the settings file and the labels passed in are still there,
    // and yet the screen comes up empty.
    std::filesystem::remove(Credits::kPurchasesFile);
    make(kTwoPages);
    EXPECT_TRUE(widget->getLabels().empty());
    EXPECT_TRUE(widget->getLetters().empty());
    EXPECT_TRUE(widget->getButterflies().empty());
    // With no label there is no page to count down or draw; both calls only have to come back.
    run(10.0f);
    widget->Draw();
}

TEST(CreditsLabelPicture, FadesInOverASecondAfterThePauseAndOutInTheLastSecond)
{
    CreditsLabel label;
    label.time = 6.0f;
    label.pause = 2.0f;
    // The timer is the time left. With 6 s in all and a pause of 2, the fade in starts at 4 left
    // and ends at 3. The second argument is the full alpha and scales the ramp: at 3.5 left, half
    // of 0.5 is 0.25, and the same at 0.5 left on the way out.
    const struct
    {
        float timer;
        float alpha;
    } rows[] = {{6.0f, 0.0f}, {4.5f, 0.0f}, {4.0f, 0.0f}, {3.5f, 0.25f}, {3.0f, 0.5f}, {2.0f, 0.5f}, {1.0f, 0.5f},
                {0.5f, 0.25f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(label.PictureAlpha(row.timer, 0.5f), row.alpha) << row.timer;
}
