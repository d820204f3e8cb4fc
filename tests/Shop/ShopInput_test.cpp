// The shop's mouse on a recording hall and garden: eye mode's end by a move (only when idleness
// began it) or a press (which still reaches the hall), the garden's share while the hall is off
// screen, the design slots taking the mouse where they are drawn, the hall's active design purchase,
// and the design row's scroll, which stays within -1 .. n - 6 and lands a step before it turns.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Shop/ShopGarden.h"
#include "Shop/ShopToolTip.h"
#include "Shop/ShopMouseFixture.h"

namespace {

using InputShop = shopmouse::ShopMouse;

// Each new first slot on show of the design row while it scrolls, until it rests.
std::vector<int> scrollFrames(Shop& shop, ShopTestAccess& access)
{
    std::vector<int> firsts;
    int last = access.firstDesignSlot();
    // The row rests when scrollSteps() reaches 0. The cap of 2000 frames, 40 seconds of shop time,
    // keeps a scroll that never rests from hanging the test run.
    for (int frame = 0; frame < 2000 && access.scrollSteps() > 0; ++frame) {
        // The slot is read only after each Update, so the frame must stay shorter than one scroll
        // step; with a longer one a slot could be passed within a frame and be missing from the
        // list.
        shop.Update(0.02f);
        if (access.firstDesignSlot() != last)
            firsts.push_back(last = access.firstDesignSlot());
    }
    return firsts;
}

} // namespace

TEST_F(InputShop, EyeModeFromIdlenessEndsOnAMoveAndAnyEyeModeOnAPressThatStillReachesTheHall)
{
    struct Case {
        const char* name;
        bool byIdle;
        bool press;
        int modeAfter;
    };
    for (const Case& c : {Case{"idle, moved", true, false, Shop::EstateMode},
                          Case{"by the button, moved", false, false, Shop::EyeMode},
                          Case{"by the button, pressed", false, true, Shop::EstateMode},
                          Case{"idle, pressed", true, true, Shop::EstateMode}}) {
        SCOPED_TRACE(c.name);
        remakeShop();
        // Cleared after the shop is remade, so the counts below cover only the one press or move
        // of this case.
        fakes.hall.calls.clear();
        access->mode() = Shop::EyeMode;
        access->previousModeRef() = Shop::EstateMode;
        // Starts at 0 so that the 1 expected below can only come from the mode change itself.
        access->transition() = 0;
        access->eyeModeByIdle() = c.byIdle;
        if (c.press)
            shop->MouseDown(IPoint(400, 300));
        else
            shop->MouseMove(IPoint(400, 300));
        EXPECT_EQ(access->mode(), c.modeAfter);
        if (c.modeAfter == Shop::EstateMode) {
            EXPECT_EQ(access->previousModeRef(), Shop::EyeMode);
            EXPECT_EQ(access->transition(), 1);
            EXPECT_FALSE(access->eyeModeByIdle()) << "a later eye mode by the button must not end on a move";
        }
        // The case "idle, moved" meets neither branch: what the hall receives on that move is left
        // open here.
        if (c.press) {
            EXPECT_EQ(hallGot("AcceptMessage PersSkipCurrentPhrase"), 1);
            EXPECT_EQ(hallGot("MouseDown 400 300"), 1);
        } else if (c.modeAfter == Shop::EyeMode) {
            EXPECT_EQ(hallGot("MouseMove 400 300"), 1) << "eye mode shows the hall alone";
        }
    }
}

TEST_F(InputShop, WhileTheHallIsOffScreenTheGardenGetsTheMouseAndNothingIsBought)
{
    enterMode(Shop::EstateMode);
    setCash(5000);
    // Only the "Shop" layer is put back, so the hall's layer is no longer on the screen and the
    // click goes to the garden. The cash set before rules out a lack of money as the reason for no
    // purchase.
    Core::screen->Clear();
    Core::screen->pushLayer("Shop");
    clickAt(estateSlotAt(0));
    EXPECT_EQ(fakes.garden.calls,
              (std::vector<std::string>{"MouseMove 79 43", "MouseDown 79 43", "MouseUp 79 43"}));
    EXPECT_TRUE(access->variants().empty()) << "no purchase is offered over the garden";
    EXPECT_EQ(fakes.hall.calls, (std::vector<std::string>{"MouseMove -1 -1"})) << "nothing under the mouse";
}

TEST(ShopGardenService, WithoutAGardenEveryCallIsDroppedAndLoggedOnce)
{
    filetest::TempWorkingFolder folder;
    // Needs the folder's path, so it is declared after the folder and is also destroyed before it.
    filetest::LogCapture log {folder.path() / "log.htm"};
    CurrentShopGarden garden;
    // The second round repeats every call, so a count of 1 below shows that the repeat added no
    // line.
    for (int i = 0; i < 2; ++i) {
        garden.MouseDown(IPoint(1, 1));
        garden.MouseMove(IPoint(1, 1));
        garden.AcceptMessage(Message("KeyPress", "65"));
    }
    EXPECT_EQ(log.count("Shop: no garden; \"MouseDown\" is dropped"), 1u);
    // A dropped message is logged under its own name, "KeyPress", not under AcceptMessage.
    EXPECT_EQ(log.count("Shop: no garden; \"KeyPress\" is dropped"), 1u);
}

TEST_F(InputShop, DesignSlotsTakeTheMouseWhereTheyAreDrawn)
{
    writeCatalogue(9);
    remakeShop();
    enterMode(Shop::DesignMode);
    // The calls are cleared first and returned as a copy, so each result holds one hover only and
    // outlasts the next clearing.
    const auto hoverPlace = [&](int place) {
        fakes.hall.calls.clear();
        shop->MouseMove(designSlotAt(place));
        return fakes.hall.calls;
    };
    const auto hovered = [](int slot) {
        return std::vector<std::string>{"AcceptMessage SetActivePurchase " + std::to_string(slot), "MouseMove -1 -1"};
    };
    // At the row's start its five places show slots 0 to 4 (slot 0 was once drawn left of the
    // window, out of reach for good); past the fifth nothing is shown.
    for (int place : {0, 1, 4})
        EXPECT_EQ(hoverPlace(place), hovered(place)) << place;
    EXPECT_EQ(hoverPlace(5), (std::vector<std::string>{"AcceptMessage SetDisActivePurchase", "MouseMove 676 55"}));
    // At its end the last slot stands in the fifth place.
    shop->ScrollDesignRow(-20);
    scrollFrames(*shop, *access);
    // Place p shows slot first + 1 + p. With nine slots the scroll by -20 stops at first = 9 - 6 =
    // 3, so place 0 shows slot 4 and place 4 shows slot 8.
    EXPECT_EQ(hoverPlace(0), hovered(4));
    EXPECT_EQ(hoverPlace(4), hovered(8));
    fakes.hall.calls.clear();
    shop->MouseMove(IPoint(400, 300));
    EXPECT_EQ(fakes.hall.calls, (std::vector<std::string>{"AcceptMessage SetDisActivePurchase", "MouseMove 400 300"}));
}

TEST_F(InputShop, APressOnALockedDesignSlotSaysWhyOrLogsThatTheNoticeHasNoText)
{
    // Without its text the notice was an empty box for three seconds.
    struct Case {
        const char* name;
        const char* text;
    };
    const std::string noText = "Shop: the locked slot's notice has no text \"CloseSlot\"";
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    for (const Case& c : {Case{"with its text", "Buy it first"}, Case{"an empty text", ""}, Case{"no text", nullptr}}) {
        SCOPED_TRACE(c.name);
        if (c.text)
            resources.addText({"CloseSlot", "", c.text});
        remakeShop();
        enterMode(Shop::DesignMode);
        access->designSlots()[1].SetAvailable(false);
        // The log grows over the cases, so each one compares with the count taken just before its
        // click.
        const std::size_t logged = log.count(noText);
        clickAt(designSlotAt(1));
        shop->Update(0.05f);
        // A missing text and an empty one count the same: no notice appears and one line is
        // logged.
        const bool said = c.text && *c.text;
        EXPECT_EQ(access->messageToolTip()->GetAlpha() > 0.0f, said);
        EXPECT_EQ(log.count(noText), logged + (said ? 0u : 1u));
        // The resource manager is shared by all cases, so a text left here would still be found in
        // the case "no text".
        resources.removeText("CloseSlot");
    }
}

TEST_F(InputShop, APressOnTheDesignRowTakesTheHallsActivePurchaseOnlyWhenItIsADesignSlot)
{
    struct Case {
        const char* answer;
        int active;
    };
    // The answer arrives as text and counts only if it is a number that names an existing slot:
    // "two" is no number and 99 lies past the last slot, so both leave -1, just like an empty
    // answer.
    for (const Case& c : {Case{"", -1}, Case{"-1", -1}, Case{"two", -1}, Case{"99", -1}, Case{"2", 2}}) {
        SCOPED_TRACE(std::string("answer '") + c.answer + "'");
        remakeShop();
        enterMode(Shop::DesignMode);
        fakes.hall.answers["GetDesignActivePurchase"] = Message(c.answer);
        // In the hover test above no design slot lies under this point, so the active slot can
        // come only from the hall's answer.
        shop->MouseDown(IPoint(400, 300));
        EXPECT_EQ(access->activeDesignSlot(), c.active);
        EXPECT_EQ(access->variants().size(), c.active == -1 ? 0u : 3u) << "slot 2 is on show: no scroll first";
    }
}

TEST_F(InputShop, TheDesignRowScrollsWithinItsEnds)
{
    struct Case {
        int slots;
        int from;
        int steps;
        std::vector<int> firsts;
    };
    // A negative count raises the first slot. With 20 slots the end is 20 - 6 = 14, so -5 from 12
    // gives only 13 and 14. With 7 it is 1, giving 0 and 1. With 3 the end would lie below -1, so
    // the row does not move.
    for (const Case& c : {Case{20, -1, 3, {}}, Case{20, -1, -3, {0, 1, 2}}, Case{20, 12, -5, {13, 14}},
                          Case{20, 2, 50, {1, 0, -1}}, Case{3, -1, -4, {}}, Case{7, -1, -4, {0, 1}}}) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots from " + std::to_string(c.from) + " by "
                     + std::to_string(c.steps));
        writeCatalogue(c.slots);
        remakeShop();
        enterMode(Shop::DesignMode);
        access->firstDesignSlot() = c.from;
        shop->ScrollDesignRow(c.steps);
        EXPECT_EQ(scrollFrames(*shop, *access), c.firsts);
        // Shows that the scroll ended by itself and not at the frame cap of scrollFrames; steps
        // beyond an end must not stay pending.
        EXPECT_EQ(access->scrollSteps(), 0);
        for (const ShopSlot& slot : access->designSlots())
            EXPECT_EQ(slot.GetScrollOffset(), 0.0f);
    }
}

TEST_F(InputShop, AScrollTurnedInMidStepLandsThatStepFirstAndTurnsOneStep)
{
    writeCatalogue(20);
    remakeShop();
    enterMode(Shop::DesignMode);
    access->firstDesignSlot() = 4;
    shop->ScrollDesignRow(-3);
    // Runs into the first step, to a progress of about 0.4, and stops before it lands.
    for (int frame = 0; frame < 200 && access->firstDesignSlot() == 4 && access->scrollProgress() < 0.4f; ++frame)
        shop->Update(0.02f);
    // Had the step landed already, the turn below would not happen in mid step and the rest would
    // prove nothing.
    ASSERT_EQ(access->firstDesignSlot(), 4);
    const int slotX = access->designSlots()[0].GetX();
    shop->MouseWheel(2);
    EXPECT_EQ(access->firstDesignSlot(), 5) << "the step under way has landed";
    // One step moves a slot by 92 pixels.
    EXPECT_EQ(access->designSlots()[0].GetX(), slotX - 92);
    // Of the three steps asked for, the one under way lands at 5 and the other two are dropped.
    // The wheel's 2 then counts as a single step back, to 4.
    EXPECT_EQ(scrollFrames(*shop, *access), (std::vector<int>{4}));
    EXPECT_EQ(access->designSlots()[0].GetX(), slotX);
}
