// The customers at the desk: seating from the prepared orders, arrival, hearts against the clock,
// the find flow and its bonuses, delivery, payment and the freed seat, the price formula, the
// relax re-mapping and the face pool.
#include "CustomerTestSupport.h"
#include "Anim/Skeletal/Skeleton.h"
#include "Levels/CustomerFace.h"
#include "Quests/Support/TutorialFixture.h"
#include "Quests/TaskTutorial.h"

#include <gtest/gtest.h>

namespace {

using customertest::FindableItem;

// Each test here builds on the fixture's real field with its desk of three seats and checks what
// one order does to a seat, the money, the history and the messages heard. An order comes in
// through AddCustomer, the prepared orders or takeOrder. Update then moves the customer from
// Arriving to Waiting, a click finds its object, "OnEndFlyItem" delivers it, and a click on the
// money frees the seat. The globals levelState, isCollectorLevel, findStreak, photoTimer and
// editMode steer the desk, so a test sets them before the step that reads them. loadDesk replaces
// the whole field, so seats, items and references taken before it must not be used afterwards.
class Customers : public customertest::CustomerTest
{
};

} // namespace

// "StartDesk" with parameter 0 fills the seats by taking orders from the end of the prepared list.
// With a, b, c and d queued, seat 0 gets d, seat 1 gets c and seat 2 gets b.
TEST_F(Customers, StartDeskSeatsThePreparedOrdersFromTheBackUpToTheLevelCount)
{
    std::vector<ISpyItem*> objects;
    for (const char* id : {"a", "b", "c", "d"})
        objects.push_back(add(id, IRect(0, 0, 10, 10)));
    for (ISpyItem* object : objects)
        field->getPreparedOrders().push_back(orderOf({object}));
    // Four orders against a count of 3 leave one order over, so the check below can tell a reached
    // count from a list that simply ran empty.
    info.count = 3;
    desk().AcceptMessage(Message("StartDesk", 0));
    EXPECT_EQ(seat(0).getOrder().name, "d");
    EXPECT_EQ(seat(1).getOrder().name, "c");
    EXPECT_EQ(seat(2).getOrder().name, "b");
    EXPECT_EQ(field->getOrdersGiven(), 3);
    EXPECT_EQ(screen->count("OnFreeCustomer"), 3);

    field->AcceptMessage(Message("OnFreeCustomer")); // the level's count is reached
    // The order still queued is a, the front of the list.
    EXPECT_EQ(field->getPreparedOrders().size(), 1u);
    EXPECT_FALSE(desk().AddCustomer(orderOf({objects[0]}))) << "no free seat";
}

// Parameters 1 and 3 start the desk for a tutorial. Seat 0 alone is cleared, while the orders on
// seats 1 and 2 stay. Kind 1 also gives seat 0 the face with index 0 and marks it taken; kind 3
// leaves the seat without a face.
TEST_F(Customers, StartDeskForATutorialResetsOnlyTheFirstSeat)
{
    loadDesk(writeFaces(3));
    for (int kind : {1, 3})
    {
        SCOPED_TRACE(kind);
        // takeOrder bypasses the desk's choice of seat and face: a null face with index -1 means a
        // customer without a face. All three seats are occupied this way, so a seat found free
        // afterwards was freed by "StartDesk".
        for (std::size_t i = 0; i < 3; ++i)
            seat(i).takeOrder(nullptr, orderOf({add("x", IRect(0, 0, 1, 1))}), -1);
        desk().AcceptMessage(Message("StartDesk", kind));
        EXPECT_TRUE(seat(0).isFree()) << "no order prepared";
        EXPECT_FALSE(seat(1).isFree());
        EXPECT_FALSE(seat(2).isFree());
        EXPECT_EQ(seat(0).getFace(), kind == 1 ? desk().getFace(0) : nullptr);
        EXPECT_EQ(desk().isFaceFree(0), kind != 1);
    }
}

// The clock of a customer seated during play starts at a random negative value, from -3.5 up to
// just under -0.7. It enters when the clock reaches 0 and starts waiting half a second later.
TEST_F(Customers, ACustomerEntersHalfASecondAfterItsDelay)
{
    levelState = LevelPlaying;
    ASSERT_TRUE(desk().AddCustomer(orderOf({add("cup", IRect(0, 0, 10, 10))})));
    ISpyCustomer& c = seat(0);
    EXPECT_GE(c.getTimer(), -3.5f);
    EXPECT_LT(c.getTimer(), -0.7f);
    while (c.getTimer() < 0.0f)
        c.Update(0.01f);
    EXPECT_EQ(played("ISpyCustomerCome"), 1);
    // The loop above can overshoot zero by less than 0.01 s, so 49 more steps end below 0.5 s. The
    // extra 0.02 s then brings the clock to at least 0.51 s, past the change of state whatever the
    // overshoot was.
    for (int i = 0; i < 49; ++i)
        c.Update(0.01f);
    EXPECT_EQ(c.getState(), ISpyCustomer::Arriving);
    c.Update(0.02f);
    EXPECT_EQ(c.getState(), ISpyCustomer::Waiting);
}

// Before play the delay is the seat's own pause_start instead of a random one, and the clock is
// held just short of zero until the level runs. The arrival sound is left out for such a customer.
TEST_F(Customers, ACustomerSeatedBeforeTheStartWaitsForPlayAndEntersSilently)
{
    levelState = LevelIdle;
    ASSERT_TRUE(desk().AddCustomer(orderOf({add("cup", IRect(0, 0, 10, 10))})));
    ISpyCustomer& c = seat(0);
    EXPECT_TRUE(c.isSeatedBeforeStart());
    EXPECT_FLOAT_EQ(c.getTimer(), -1.5f) << "the seat's pause_start";
    // Three seconds are twice the 1.5 s pause, yet the clock stops at -0.01, so the customer
    // cannot enter while the level is idle.
    for (int i = 0; i < 30; ++i)
        c.Update(0.1f);
    EXPECT_FLOAT_EQ(c.getTimer(), -0.01f);
    levelState = LevelPlaying;
    c.Update(0.1f);
    // The step before carried the clock past zero; another 0.6 s covers the half second of walking
    // in.
    for (int i = 0; i < 6; ++i)
        c.Update(0.1f);
    EXPECT_EQ(c.getState(), ISpyCustomer::Waiting);
    EXPECT_EQ(played("ISpyCustomerCome"), 0);
}

// The step has to be queued before the order is seated, because the missing delay is visible at
// once: the clock reads 0 instead of a random negative value. The customer still gets from
// Arriving to Waiting while the clock stays at 0, so its hearts do not run down during the lesson.
TEST_F(Customers, WhileATutorialStepRunsTheCustomerArrivesAtOnceAndItsClockStands)
{
    TaskTutorial tutorial(nullptr, nullptr);
    levelTutorial = &tutorial;
    queueTutorialStep(tutorial, "TrainISpyHello1");
    levelState = LevelPlaying;
    ASSERT_TRUE(desk().AddCustomer(orderOf({add("cup", IRect(0, 0, 10, 10))})));
    EXPECT_FLOAT_EQ(seat(0).getTimer(), 0.0f);
    for (int i = 0; i < 10; ++i)
        seat(0).Update(0.1f);
    EXPECT_EQ(seat(0).getState(), ISpyCustomer::Waiting);
    seat(0).Update(5.0f);
    EXPECT_FLOAT_EQ(seat(0).getTimer(), 0.0f);
}

// A heart stops counting 1.5 s before its time is up and plays its break during that rest. For the
// third heart, with 20 s, this starts at 18.5 s. A find during the break, here at 19 s, restores
// the heart along with its share of the price.
TEST_F(Customers, TheThirdHeartBreaksOneAndAHalfSecondsEarlyAndAFindSavesIt)
{
    FindableItem* cup = add("cup", IRect(300, 300, 20, 20));
    ISpyCustomer& c = seatWaiting(orderOf({cup}));
    EXPECT_FLOAT_EQ(c.getHeartTime(3), 20.0f);
    // waitUntil stops within a thousandth of a second of its target, so 18.45 and 18.55 lie surely
    // on either side of the 18.5 s limit.
    waitUntil(c, 18.45f);
    EXPECT_EQ(c.getHearts(), 3);
    waitUntil(c, 18.55f);
    EXPECT_EQ(c.getHearts(), 2);
    EXPECT_TRUE(c.getHeartView(3).isBreaking());
    waitUntil(c, 19.0f);
    ASSERT_TRUE(clickAt(IPoint(310, 310)));
    EXPECT_EQ(c.getHearts(), 3);
    EXPECT_FALSE(c.getHeartView(3).isBreaking());
    EXPECT_TRUE(c.getHeartView(3).isVisible());
    // 135 is the base of 100 plus 5, 10 and 20 for the three hearts. The variation is drawn per
    // order, so prices are compared relative to it.
    EXPECT_EQ(c.getPrice(), 135 + c.getPriceVariation());
}

// The heart count and the price do not change together: the count drops when the break begins at
// 18.5 s, the price only when it ends at 20 s. Then the 20 for the third heart is gone, and 135
// becomes 115.
TEST_F(Customers, ABrokenHeartLowersThePriceAndAnUnservedCustomerWaitsOnSad)
{
    ISpyCustomer& c = seatWaiting(orderOf({add("cup", IRect(300, 300, 20, 20))}));
    const int v = c.getPriceVariation();
    EXPECT_EQ(c.getPrice(), 135 + v);
    waitUntil(c, 20.05f);
    EXPECT_EQ(c.getPrice(), 115 + v) << "the third heart's bonus is gone once its break ends";
    // 45 s lies beyond the first heart's 40 s, the longest of the three times, so the remaining
    // bonuses of 5 and 10 are lost as well and only the base is left.
    waitUntil(c, 45.0f);
    EXPECT_EQ(c.getHearts(), 0) << "without a face there is no sad mood, and no -1";
    EXPECT_EQ(c.getState(), ISpyCustomer::Waiting);
    EXPECT_EQ(c.getPrice(), 100 + v);
}

TEST_F(Customers, AFindSendsTheObjectToTheBubbleAndTellsTheField)
{
    FindableItem* cup = add("cup", IRect(300, 300, 20, 20));
    FindableItem* other = add("plate", IRect(100, 100, 20, 20));
    seatWaiting(orderOf({cup}));
    // Click takes field coordinates directly, without the screen offset that clickAt adds. The
    // point lies inside the plate, so it is refused for want of an order and not for missing an
    // object.
    EXPECT_FALSE(desk().Click(IPoint(105, 105))) << "an object nobody ordered";
    ASSERT_TRUE(clickAt(IPoint(305, 305)));
    EXPECT_EQ(played("ISpyFoundItem"), 1);
    EXPECT_TRUE(cup->found);
    // The object flies to the seat's position (0, 400) plus its text offset (60, 50), and 5 pixels
    // higher: (60, 445).
    EXPECT_EQ(cup->flightTarget, IPoint(0 + 60, 400 + 50 - 5));
    ASSERT_EQ(other->heard.size(), 1u) << "every object hears of the find";
    const Message& found = other->heard.front();
    EXPECT_TRUE(found.is("OnFindISpyItem"));
    EXPECT_EQ(found.getData(), "cup");
    EXPECT_EQ(found.getIntegerParam(), 1) << "objects not found before";
    EXPECT_TRUE(found.getVariables().findName("effPos"));
    // The order was built without a group, so the message carries no "group_name".
    EXPECT_FALSE(found.getVariables().findName("group_name"));
    EXPECT_EQ(customertest::historyValues(field->getHistory(), ISpyLevelHistory::kPurchase), std::vector<std::string>{"cup"});
    EXPECT_EQ(screen->count("ResetTutorialTime"), 1);
    EXPECT_EQ(findStreak, 1);
    EXPECT_EQ(desk().getLevelMoney().getSellMoney(), 0) << "no bonus on the first find";
    EXPECT_FALSE(desk().Click(IPoint(305, 305))) << "a found object is not found again";
}

// Both bonuses depend on the streak of finds, which lasts across customers. The second find pays
// the speed bonus and keeps the streak. The fifth find with the photo timer running pays the photo
// bonus instead and sets the streak back to 0.
TEST_F(Customers, TheSecondFindOfAStreakEarnsTheSpeedBonusAndTheFifthPhotoFindThePhotoBonus)
{
    FindableItem* a = add("a", IRect(300, 300, 20, 20));
    FindableItem* b = add("b", IRect(400, 300, 20, 20));
    seatWaiting(orderOf({a, b}, {"one thing", "two things"}, "things"));
    ASSERT_TRUE(clickAt(IPoint(305, 305)));
    ASSERT_TRUE(clickAt(IPoint(405, 305)));
    EXPECT_EQ(desk().getLevelMoney().getSellMoney(), ISpyCustomer::kSpeedBonus);
    ASSERT_EQ(field->getBonusTexts().size(), 1u);
    EXPECT_FALSE(field->getBonusTexts()[0]->isPhoto());
    // The bonus text appears at the centre of the found object: 400 + 20 / 2 by 300 + 20 / 2.
    EXPECT_EQ(field->getBonusTexts()[0]->getPosition(), IPoint(410, 310));
    EXPECT_EQ(findStreak, 2) << "the streak goes on";
    EXPECT_EQ(customertest::historyValues(field->getHistory(), ISpyLevelHistory::kGroup), std::vector<std::string>{"things"}) << "the group's last find";

    FindableItem* c = add("c", IRect(500, 300, 20, 20));
    seatWaiting(orderOf({c}));
    // The globals are set by hand to stand just before the fifth find: four finds made and photo
    // time left. The total below grows by the photo bonus alone, so no second speed bonus is paid
    // with it.
    photoTimer = 5.0f;
    findStreak = 4;
    ASSERT_TRUE(clickAt(IPoint(505, 305)));
    EXPECT_EQ(desk().getLevelMoney().getSellMoney(), ISpyCustomer::kSpeedBonus + ISpyCustomer::kPhotoBonus);
    ASSERT_EQ(field->getBonusTexts().size(), 2u);
    EXPECT_TRUE(field->getBonusTexts()[1]->isPhoto());
    EXPECT_EQ(findStreak, 0);
}

// These are the same two quick finds that earn the speed bonus on an ordinary level, so the empty
// result comes from the collector flag alone.
TEST_F(Customers, NoBonusOnACollectorLevel)
{
    isCollectorLevel = 1;
    FindableItem* a = add("a", IRect(300, 300, 20, 20));
    FindableItem* b = add("b", IRect(400, 300, 20, 20));
    seatWaiting(orderOf({a, b}, {"one", "two"}, "g"));
    clickAt(IPoint(305, 305));
    clickAt(IPoint(405, 305));
    EXPECT_EQ(desk().getLevelMoney().getSellMoney(), 0);
    EXPECT_TRUE(field->getBonusTexts().empty());
}

TEST_F(Customers, DeliveryLeavesAPileWorthThePaymentAndTheMoneyClickSeatsTheNextOrder)
{
    for (int collector : {0, 1})
    {
        SCOPED_TRACE(collector);
        // The field is new in each round, but the screen outlives it. Its record has to be
        // cleared, or the message counts below would include the round before.
        loadDesk();
        isCollectorLevel = collector;
        screen->heard.clear();
        FindableItem* cup = add("cup", IRect(300, 300, 20, 20));
        FindableItem* next = add("next", IRect(100, 100, 20, 20));
        field->getPreparedOrders().push_back(orderOf({next}));
        ISpyCustomer& c = seatWaiting(orderOf({cup}));
        ASSERT_TRUE(clickAt(IPoint(305, 305)));

        // Delivery goes by object id: an id that no customer ordered changes nothing and leaves no
        // money.
        field->AcceptMessage(Message("OnEndFlyItem", "nothing ordered"));
        EXPECT_EQ(c.getState(), ISpyCustomer::Waiting);
        EXPECT_TRUE(desk().getLevelMoney().getPiles().empty());

        // Read while the customer still waits, as the amount to compare with the pile that the
        // delivery creates.
        const int payment = c.calcPayment();
        field->AcceptMessage(Message("OnEndFlyItem", "cup"));
        EXPECT_EQ(c.getState(), ISpyCustomer::Leaving);
        EXPECT_EQ(c.getDeliveredItem(), cup);
        EXPECT_EQ(screen->count("Find Item"), 1);
        ASSERT_EQ(desk().getLevelMoney().getPiles().size(), 1u);
        const MoneyPile& pile = *desk().getLevelMoney().getPiles()[0];
        const int amount = pile.getCoins()[0]->getAmount();
        // On a collector level the pile is worth exactly Money_Collector, without the variation
        // that calcPayment adds. The first coin carries the whole amount.
        EXPECT_EQ(amount, collector ? 77 : payment);
        EXPECT_EQ(pile.getCoins().size(), collector ? 8u : 4u);
        EXPECT_EQ(pile.getKey(), 400);

        // After 1.5 s the customer is still leaving and the click is refused; the next second
        // completes the walk. An ordinary pile of four coins can be taken by then.
        desk().Update(1.5f);
        EXPECT_FALSE(clickAt(moneySpot(c))) << "still walking out";
        EXPECT_EQ(c.getState(), ISpyCustomer::Leaving);
        desk().Update(1.0f);
        EXPECT_EQ(c.getState(), ISpyCustomer::Gone);
        if (collector)
        {
            EXPECT_FALSE(clickAt(moneySpot(c))) << "eight coins drop for 4 s";
            // 1.5 + 1.0 + 1.6 gives 4.1 s since the delivery, just past the 4 s drop of the eight
            // coins.
            desk().Update(1.6f);
        }
        ASSERT_TRUE(clickAt(moneySpot(c)));
        // The coins fly to the counter, the last first; the one with the amount pays it to the level
        // screen when it arrives, 0.9 s after the click (1.3 s with eight coins).
        EXPECT_EQ(screen->count("AddISpyMoney"), 0);
        // 1.5 s cover the flight in both rounds. Only the money is advanced, not the whole desk:
        // with a delay that may be as short as 0.7 s, the next customer could otherwise be waiting
        // already when its state is checked.
        for (int i = 0; i < 30; ++i)
            desk().getLevelMoney().Update(0.05f);
        EXPECT_EQ(screen->count("AddISpyMoney"), 1);
        EXPECT_EQ(c.getState(), ISpyCustomer::Arriving) << "the freed seat took the next order";
        EXPECT_EQ(c.getOrder().name, "next");
    }
}

// The field hands every click to the desk first: a paid pile is collected even while random clicks
// block the mouse, an ordered object is found through its customer, and neither counts as a miss.
TEST_F(Customers, TheDeskTakesItsClicksBeforeTheScene)
{
    struct Case
    {
        const char* what;
        bool paid;      // the customer was served and has walked out, its pile waiting
        bool blocked;   // random clicks have blocked the mouse
        bool onMoney;   // the click is on the seat's money spot, else on the ordered cup
        bool consumed;
        bool taken;     // the pile collected, or the cup found
    };
    // The columns after the text are paid, blocked, onMoney, consumed and taken. The third row
    // pays attention to a click that nobody consumes and that still must not count as a miss.
    const Case cases[] = {
        {"a paid pile", true, false, true, true, true},
        {"a paid pile while the mouse is blocked", true, true, true, true, true},
        {"the money spot of a waiting customer (left of the scene)", false, false, true, false, false},
        {"the ordered object", false, false, false, true, true},
        {"the ordered object while the mouse is blocked", false, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        loadDesk();
        FindableItem* cup = add("cup", IRect(300, 300, 20, 20));
        ISpyCustomer& customer = seatWaiting(orderOf({cup}));
        if (c.paid)
        {
            ASSERT_TRUE(clickAt(IPoint(305, 305)));
            field->AcceptMessage(Message("OnEndFlyItem", "cup"));
            desk().Update(2.5f);
            ASSERT_EQ(customer.getState(), ISpyCustomer::Gone);
        }
        // The fixture allows two clicks per control period, so the third miss blocks the mouse.
        if (c.blocked)
            for (int i = 0; i < 3; ++i)
                field->getModerator()->OnMiss();
        ASSERT_EQ(field->isBlocked(), c.blocked);
        // Both values are taken after the set-up, because blocking records misses of its own and
        // the paid rows have already found the cup.
        const std::size_t misses = field->getModerator()->recordedMisses();
        const bool wasFound = cup->found;

        EXPECT_EQ(clickAt(c.onMoney ? moneySpot(customer) : IPoint(305, 305)), c.consumed);
        EXPECT_EQ(field->getModerator()->recordedMisses(), misses) << "no miss is recorded";
        if (c.paid) {
            EXPECT_EQ(customer.getState() != ISpyCustomer::Gone, c.taken) << "the pile collected frees the seat";
        } else {
            EXPECT_EQ(cup->found && !wasFound, c.taken);
        }
    }
}

// A click on the money cuts the walk short when little of it is left: with 0.9 s to go the
// customer keeps walking, with 0.7 s it is gone at once. The click is not consumed in either case,
// since no coin can be collected yet.
TEST_F(Customers, AMoneyClickWhileWalkingOutEndsTheWalkOnlyInItsLastMoments)
{
    struct Case
    {
        float leftToWalk;
        int state;
    };
    for (const Case& k : {Case{0.9f, ISpyCustomer::Leaving}, Case{0.7f, ISpyCustomer::Gone}})
    {
        SCOPED_TRACE(k.leftToWalk);
        loadDesk();
        FindableItem* cup = add("cup", IRect(300, 300, 20, 20));
        ISpyCustomer& c = seatWaiting(orderOf({cup}));
        clickAt(IPoint(305, 305));
        field->AcceptMessage(Message("OnEndFlyItem", "cup"));
        // Only the customer is advanced, not the desk, so the coins have not dropped at all when
        // the click comes.
        c.Update(ISpyCustomer::kLeaveTime - k.leftToWalk);
        EXPECT_FALSE(clickAt(moneySpot(c))) << "the coins are still dropping";
        EXPECT_EQ(c.getState(), k.state);
    }
}

// The price is the base, the bonuses of the hearts left and 30 for each object after the first,
// plus a random variation of up to 15 %. Three objects give 100 + 35 + 60 = 195. A collector level
// replaces the sum by its fixed 77.
TEST_F(Customers, ThePriceFormula)
{
    struct Case
    {
        const char* what;
        int objects;
        int collector;
        int base;
    };
    const Case cases[] = {
        {"one object, three hearts", 1, 0, 100 + 5 + 10 + 20},
        {"three objects: two excesses", 3, 0, 100 + 5 + 10 + 20 + 2 * 30},
        {"collector", 2, 1, 77},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        loadDesk();
        isCollectorLevel = k.collector;
        desk().reset();
        std::vector<ISpyItem*> objects;
        for (int i = 0; i < k.objects; ++i)
            objects.push_back(add("o" + std::to_string(i), IRect(0, 0, 1, 1)));
        ISpyCustomer& c = seatWaiting(orderOf(objects, {"a", "b", "c"}, "g"));
        EXPECT_EQ(c.calcPayment(), k.base + c.getPriceVariation());
        EXPECT_EQ(c.getPrice(), k.base + c.getPriceVariation());
        // The cast cuts off the fraction: 135 gives 20, 195 gives 29 and 77 gives 11. The
        // variation can reach the lower end but not the upper one, and on a collector level it
        // never raises the price.
        const int spread = static_cast<int>(0.15 * k.base);
        EXPECT_GE(c.getPriceVariation(), -spread);
        EXPECT_LT(c.getPriceVariation(), k.collector ? 1 : spread);
        // An order of more than one object gives 20 % more time: 20 s become 24 s. The collector
        // row has two objects, so its 3000 s become 3600 s.
        const float scale = k.objects > 1 ? 1.2f : 1.0f;
        EXPECT_FLOAT_EQ(c.getHeartTime(3), k.collector ? 3000.0f * scale : 20.0f * scale);
    }
}

// With the heart bonuses at zero the price is the bare 100, and its variation runs from -15 to 14.
TEST_F(Customers, AHundredCoinPriceVariesBetween85And114)
{
    VariableSet& p = gameInfo.getISpyParameters();
    for (const char* key : {"Money_1_Heart", "Money_2_Heart", "Money_3_Heart"})
        p.setInt(key, 0);
    int lowest = 1000;
    int highest = 0;
    // There are 30 possible prices. If each is equally likely, 300 draws miss a given end about 4
    // times in 100,000 runs.
    for (int i = 0; i < 300; ++i)
    {
        seat(0).takeOrder(nullptr, orderOf({add("cup", IRect(0, 0, 1, 1))}), -1);
        lowest = std::min(lowest, seat(0).getPrice());
        highest = std::max(highest, seat(0).getPrice());
    }
    EXPECT_EQ(lowest, 85);
    EXPECT_EQ(highest, 114);
}

// Switching to relax mode changes the heart times, so the clock is moved to keep the customer's
// place between two hearts. At 27.5 s it is (27.5 - 20) / 10 = 0.75 of the way, and 100 + 0.75 *
// 100 gives 175 s.
TEST_F(Customers, RelaxModeKeepsTheShareOfTheCurrentHeartInterval)
{
    ISpyCustomer& c = seatWaiting(orderOf({add("cup", IRect(0, 0, 1, 1))}));
    waitUntil(c, 27.5f); // 75 % of the way from 20 to 30
    ASSERT_EQ(c.getHearts(), 2);
    gameInfo.setLocalBool("RelaxMode", true);
    // An update of zero length lets the desk notice the new mode without moving any clock. The
    // second one shows that a clock already moved is not moved again.
    desk().Update(0.0f);
    EXPECT_FLOAT_EQ(c.getHeartTime(2), 200.0f);
    EXPECT_NEAR(c.getTimer(), 175.0f, 0.01f) << "75 % of the way from 100 to 200";
    desk().Update(0.0f);
    EXPECT_NEAR(c.getTimer(), 175.0f, 0.01f) << "told once";
}

TEST_F(Customers, AParameterOfTheWrongKindIsLoggedAndReadAsZero)
{
    gameInfo.getISpyParameters().setFloat("Money_Base", 100.0f);
    ISpyCustomer& c = seatWaiting(orderOf({add("cup", IRect(0, 0, 1, 1))}));
    // The base, stored as a float, counts as 0, leaving 5 + 10 + 20 for the hearts. The price is
    // worked out several times here, yet the log holds a single entry.
    EXPECT_EQ(c.calcPayment(), 35 + c.getPriceVariation());
    c.calcPayment();
    EXPECT_EQ(log.count("\"Money_Base\" is not stored as an int; read as 0"), 1u);

    gameInfo.getISpyParameters().reset(); // every parameter missing
    desk().reset();
    ISpyCustomer& bare = seatWaiting(orderOf({add("plate", IRect(0, 0, 1, 1))}));
    EXPECT_EQ(bare.getPrice(), 0);
    bare.Update(1.0f);
    EXPECT_EQ(bare.getHearts(), 0) << "heart times of 0 are reached at once; nothing throws";
}

// The text is chosen by how many objects are still to come: two left show the second name, one
// left the first. A delivery message alone moves it on; the object need not have been clicked.
TEST_F(Customers, TheOrderTextFollowsTheObjectsLeft)
{
    FindableItem* a = add("a", IRect(300, 300, 20, 20));
    FindableItem* b = add("b", IRect(400, 300, 20, 20));
    ISpyCustomer& c = seatWaiting(orderOf({a, b}, {"one spoon", "two spoons"}, "spoons"));
    EXPECT_EQ(c.getShownText().getSource(), "two spoons");
    field->AcceptMessage(Message("OnEndFlyItem", "a"));
    EXPECT_EQ(c.getShownText().getSource(), "one spoon");

    ISpyCustomer& d = seatWaiting(orderOf({add("x", IRect(0, 0, 1, 1)), add("y", IRect(0, 0, 1, 1))}, {"", ""}, "cups"));
    EXPECT_EQ(d.getShownText().getSource(), "cups") << "no text: the order's name";
    field->AcceptMessage(Message("OnEndFlyItem", "x"));
    EXPECT_EQ(log.count("Group task cups : not found next text."), 1u);
    EXPECT_EQ(d.getShownText().getSource(), "cups");
}

// The level's own customer is used first if its face is free; after that a random free face is
// drawn. A seat keeps its face through reset and gives it back only when it takes the next order,
// so the same face cannot come twice in a row.
TEST_F(Customers, TheFacePool)
{
    loadDesk(writeFaces(10));
    EXPECT_EQ(desk().getFaceCount(), 10u);
    info.customer = 3;
    desk().AddCustomer(orderOf({add("a", IRect(0, 0, 1, 1))}));
    EXPECT_EQ(seat(0).getFaceIndex(), 3) << "the level's own customer";
    EXPECT_EQ(seat(0).getFace(), desk().getFace(3));
    desk().AddCustomer(orderOf({add("b", IRect(0, 0, 1, 1))}));
    EXPECT_NE(seat(1).getFaceIndex(), 3) << "taken: a random free face";
    EXPECT_EQ(desk().getUsedFaces().size(), 2u);

    seat(0).reset();
    desk().AddCustomer(orderOf({add("c", IRect(0, 0, 1, 1))}));
    EXPECT_NE(seat(0).getFaceIndex(), 3) << "still held while choosing";
    EXPECT_TRUE(desk().isFaceFree(3)) << "released by the seat's new order";
    EXPECT_EQ(desk().getUsedFaces().size(), 2u);
}

// The reserved index 20 is left out of the draw even when no other face is free. The customer is
// then seated without a face instead of being turned away.
TEST_F(Customers, FaceTwentyIsNeverDrawnAndADeskWithoutFacesSeatsFaceless)
{
    loadDesk(writeFaces(21));
    for (int i = 0; i < 21; ++i)
        if (i != CustomersDesk::kReservedFace)
            desk().takeFace(i);
    ASSERT_TRUE(desk().AddCustomer(orderOf({add("a", IRect(0, 0, 1, 1))})));
    EXPECT_EQ(seat(0).getFaceIndex(), -1) << "face 20 alone is not given";
    EXPECT_EQ(seat(0).getFace(), nullptr);

    desk().returnAllFaces();
    for (int i = 0; i < 50; ++i)
    {
        seat(1).reset();
        desk().AddCustomer(orderOf({add("b", IRect(0, 0, 1, 1))}));
        EXPECT_NE(seat(1).getFaceIndex(), CustomersDesk::kReservedFace);
    }

    loadDesk();
    ASSERT_TRUE(desk().AddCustomer(orderOf({add("c", IRect(0, 0, 1, 1))})));
    EXPECT_EQ(seat(0).getFace(), nullptr);
    seat(0).Update(5.0f);
    seat(0).Update(1.0f);
    EXPECT_FALSE(seat(0).showsMood());
}

// The clicked customer shows its "click" mood although the click is not consumed. A delivery with
// the hearts intact ends in "happy".
TEST_F(Customers, AFaceShowsTheMoodsOfItsCustomer)
{
    loadDesk(writeFaces(1));
    FindableItem* cup = add("cup", IRect(300, 300, 20, 20));
    ISpyCustomer& c = seatWaiting(orderOf({cup}));
    ASSERT_NE(c.getFace(), nullptr);
    // Each of the three idle animations has "neitr" in its name, so the search accepts whichever
    // one is playing.
    EXPECT_NE(c.getFace()->getSkeleton().GetAnimationName().find("neitr"), std::string::npos);
    EXPECT_FALSE(clickAt(IPoint(20 - ISpyField::getScreenOffsetX(), 430)));
    for (int i = 0; i < 4; ++i)
        c.Update(0.1f); // the blend into the new mood
    EXPECT_EQ(c.getFace()->getSkeleton().GetAnimationName(), "click");
    EXPECT_TRUE(c.showsMood());
    clickAt(IPoint(305, 305));
    field->AcceptMessage(Message("OnEndFlyItem", "cup"));
    for (int i = 0; i < 4; ++i)
        c.Update(0.1f);
    EXPECT_EQ(c.getFace()->getSkeleton().GetAnimationName(), "happy");
}

// The desk reads its settings in order and stops at the first face it cannot use. In the first
// case one good face is kept, while the good face after the missing one and the pictures after the
// list are not read.
TEST_F(Customers, AnUnreadableOrRefusedFaceEndsTheDesksLoading)
{
    filetest::writeFile("good.xml", customertest::faceFile({"neitr"}));
    filetest::writeFile("broken.xml", "<Face><Skeleton>");
    struct Case
    {
        const char* faces;
        std::size_t loaded;
        const char* logged;
    };
    // The last two paths are refused for where they point, before reading: an absolute path, and a
    // step up to the parent folder written with a backslash.
    const Case cases[] = {
        {"<Face path='good.xml'/><Face path='missing.xml'/><Face path='good.xml'/>", 1, "Cannot read the face \"missing.xml\""},
        {"<Face path='broken.xml'/><Face path='good.xml'/>", 0, "Cannot read the face \"broken.xml\""},
        {"<Face path='/etc/passwd'/>", 0, "Face path refused (outside the data folder): \"/etc/passwd\""},
        {"<Face path='..\\good.xml'/>", 0, "Face path refused (outside the data folder)"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.faces);
        std::string text = customertest::kDeskSettings;
        text.replace(text.find("FACES"), 5,
                     std::string("<Faces>") + k.faces + "</Faces><Items><Item type='Sprite' texID='x'/></Items>");
        field = std::make_unique<ISpyField>();
        field->LoadSettings(settingsRoot(text));
        EXPECT_EQ(desk().getFaceCount(), k.loaded);
        EXPECT_EQ(desk().getDeskItemCount(), 0u) << "the pictures after the faces are not read";
        EXPECT_GE(log.count(k.logged), 1u);
    }
    // Without a failing face the pictures are read. Of the three entries one counts, because the
    // type is compared with its exact spelling and case.
    std::string text = customertest::kDeskSettings;
    text.replace(text.find("FACES"), 5,
                 "<Items><Item type='Sprite' texID='x' x='5' y='6'/><Item type='Other'/><Item type='sprite'/></Items>");
    field = std::make_unique<ISpyField>();
    field->LoadSettings(settingsRoot(text));
    ASSERT_EQ(desk().getDeskItemCount(), 1u) << "only \"Sprite\", exactly";
}

TEST_F(Customers, ACustomerWithoutNumbersSitsAtTheOrigin)
{
    field = std::make_unique<ISpyField>();
    field->LoadSettings(settingsRoot("<ISpySettings><Desk><Customers><Customer/></Customers></Desk></ISpySettings>"));
    field->setLevelInfo(&info);
    ASSERT_EQ(desk().getCustomerCount(), 1u);
    EXPECT_EQ(seat(0).getPosition(), IPoint(0, 0));
    EXPECT_EQ(seat(0).getTextOffset(), IPoint(0, 0));
    // The level has to be idle here, since pause_start is used only before play; during play the
    // delay would be random.
    levelState = LevelIdle;
    desk().AddCustomer(orderOf({add("cup", IRect(0, 0, 1, 1))}));
    EXPECT_FLOAT_EQ(seat(0).getTimer(), 0.0f) << "no pause_start: no delay";
}

// The desk starts shifted by shiftX and moves evenly to its place within a second: after 0.5 s
// half of the 200 pixels are left, and after 1.1 s the offset rests at 0 without overshooting.
TEST_F(Customers, TheDeskSlidesInAndStandsStillInEditMode)
{
    desk().reset();
    EXPECT_FLOAT_EQ(desk().slideOffset(), -200.0f);
    desk().Update(0.5f);
    EXPECT_FLOAT_EQ(desk().slideOffset(), -100.0f);
    desk().Update(0.6f);
    EXPECT_FLOAT_EQ(desk().slideOffset(), 0.0f);
    const float clock = desk().getLevelTimer().getElapsed();
    editMode = true;
    desk().Update(1.0f);
    EXPECT_FLOAT_EQ(desk().getLevelTimer().getElapsed(), clock);
}
