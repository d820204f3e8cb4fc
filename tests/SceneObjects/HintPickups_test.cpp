// Hint pickups and coins: the click, each pickup's flight and the hint it switches on, the coin's
// pile, statistic and larger hit area, and the editor's turn.
#include "Core/App/MessageManagerImpl.h"
#include "Levels/CustomerTestSupport.h"
#include "Levels/MoneyCoin.h"
#include "Quests/Support/TutorialFixture.h"
#include "Quests/TaskTutorial.h"
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyItemCoin.h"
#include "SceneObjects/ISpyItemPhotoHint.h"
#include "SceneObjects/ISpyItemShowHint.h"
#include "SceneObjects/ISpyItemTermoHint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Drives hint pickups and coins through a click, a flight and the message that follows, with a
// real field and customer desk behind them. A pickup is built from XML and held by the test rather
// than by the field, so it moves when the test calls Update on it. On its way it puts a message
// for the level's layer on the global queue. The tests take that message off and hand the same
// name to the field themselves, which is the step that switches the hint on. The queue and the
// tutorial pointer are globals shared between tests, so both ends of the fixture reset them.
class Pickups : public customertest::CustomerTest, protected scenetest::ScenePieces
{
protected:
    void SetUp() override
    {
        customertest::CustomerTest::SetUp();
        // The queue outlives a test, and a message left in it would turn up in the exact lists the
        // tests compare.
        Core::MessageManagerImpl::ClearAll();
        // A 40 x 40 picture opaque within 10 units of its centre.
        writePicture("pics/round.png", 40, 40, [](int x, int y) -> std::uint8_t {
            // The edge counts as opaque: 10 units from the centre gives 100, which passes, while
            // 12 gives 144 and is clear.
            return (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 100 ? 255 : 0;
        });
        writePicture("pics/shade.png", 40, 40);
        loadTextures(*field, R"(<Resources><texture2D id="round" path="pics/round.png"/>)"
                             R"(<texture2D id="shade" path="pics/shade.png"/></Resources>)");
    }
    void TearDown() override
    {
        // A test may have pointed this global at a TaskTutorial on its own stack. That object is
        // gone by now, so the pointer is dropped before the base class takes down the rest.
        levelTutorial = nullptr;
        Core::MessageManagerImpl::ClearAll();
        customertest::CustomerTest::TearDown();
    }
    template <class T>
    std::unique_ptr<T> make(const std::string& type, const std::string& attributes = "")
    {
        // The item gets the field as its owner but is not put among the field's items. The
        // returned pointer is what keeps it alive.
        return std::make_unique<T>(node("<picture textureId='round' x='100' y='200' objectId='p1'><attributes type='"
                                        + type + "' " + attributes + "/></picture>"),
                                   field.get());
    }
    // The picture's centre in the field: (120, 220).
    static IPoint centre() { return IPoint(120, 220); }
    // Updates in steps of dt until the state is reached or the time is up; the seconds it took.
    static float runUntil(ISpyPurchase& item, int state, float dt = 0.01f, float limit = 10.0f)
    {
        // Running out of time is no failure here: the result is then about the limit, so callers
        // check the state afterwards.
        float t = 0.0f;
        while (item.getFindState() != state && t < limit)
        {
            item.Update(dt);
            t += dt;
        }
        return t;
    }
    // The publishers queued for the layer "ISpyField", taken from the queue.
    static std::vector<std::string> queuedForLevelLayer()
    {
        // Empties the whole queue and drops messages for other layers, so a second call sees just
        // what was queued since the first.
        std::vector<std::string> queued;
        while (Core::MessageManagerImpl::hasMessages())
        {
            const Message message = Core::MessageManagerImpl::popMessage();
            if (message.getTargetLayer() == "ISpyField")
                queued.push_back(message.getPublisher());
        }
        return queued;
    }
    long played(const std::string& id) const { return std::count(sounds.samples.begin(), sounds.samples.end(), id); }
};

TEST_F(Pickups, TheThermometerPickupFliesOffAndSwitchesTheThermometersOn)
{
    auto termo = make<ISpyItemTermoHint>("TermoHint", "textureShade='shade'");
    EXPECT_TRUE(termo->hasShadeTexture());
    ISpyOrder order = orderOf({add("cup", IRect(0, 0, 10, 10))});
    // Someone has to be seated before the click, or there would be no thermometer to find off
    // first and on later.
    ISpyCustomer& customer = seatWaiting(order);

    EXPECT_FALSE(termo->OnClick(IPoint(100, 200))) << "a transparent corner";
    ASSERT_TRUE(termo->OnClick(centre()));
    EXPECT_EQ(termo->getFindState(), ISpyPurchase::PickedUp);
    EXPECT_EQ(played("ISpyTermoHint_hit"), 1);
    EXPECT_FALSE(termo->OnClick(centre())) << "taken already";
    EXPECT_EQ(termo->getTarget().x, -70.0f);
    EXPECT_EQ(termo->getTarget().y, 200.0f);

    runUntil(*termo, ISpyPurchase::Gone);
    EXPECT_EQ(termo->getFindState(), ISpyPurchase::Gone);
    EXPECT_EQ(played("EndTermoHint"), 1);
    EXPECT_EQ(played("ISpyItemFlyEnd"), 0) << "no customer hears of a pickup";
    EXPECT_FLOAT_EQ(termo->getFlyPosition().x, -70.0f);
    EXPECT_EQ(screen->count("OnEndFlyItem"), 0);
    EXPECT_FALSE(customer.isTermoOn()) << "the hint waits for the layer's script";

    // Comparing the whole list also catches a message sent twice.
    const std::vector<std::string> queued = queuedForLevelLayer();
    ASSERT_EQ(queued, std::vector<std::string>({"TermoHint"}));
    field->AcceptMessage(Message("TermoHint")); // what the layer's script passes on
    EXPECT_TRUE(customer.isTermoOn());
}

TEST_F(Pickups, ThePhotoPickupSendsItsFlashEffectSixTenthsOfASecondBeforeArriving)
{
    auto photo = make<ISpyItemPhotoHint>("PhotoHint");
    EXPECT_FALSE(photo->hasShadeTexture());
    ASSERT_TRUE(photo->OnClick(centre()));
    EXPECT_EQ(played("ISpyPhotoHint_hit"), 1);
    runUntil(*photo, ISpyPurchase::Flying);
    // Stepped by hand instead of with runUntil, because the moment the effect goes out lies in the
    // middle of the Flying state.
    const float dt = 0.01f;
    float sentAt = -1.0f;
    float t = 0.0f;
    while (photo->getFindState() == ISpyPurchase::Flying && t < 10.0f)
    {
        photo->Update(dt);
        t += dt;
        // The negative start value marks that nothing has been noted yet, so the time is taken at
        // the first step that sees the effect sent.
        if (sentAt < 0.0f && photo->hasSentAfterEffect())
            sentAt = t;
    }
    ASSERT_EQ(photo->getFindState(), ISpyPurchase::Gone);
    // Both times are read at the end of a step, so each can be late by up to one step; hence a
    // tolerance of two.
    EXPECT_NEAR(t - sentAt, 0.6f, 2 * dt);
    EXPECT_EQ(played("ISpyPhotoHint"), 1);
    // This comes to 321.5 in field units. The 157 is the same shift the coin test adds to get from
    // field x to screen x.
    EXPECT_FLOAT_EQ(photo->getFlyPosition().x, (800.0f - 157.0f) * 0.5f);
    EXPECT_FLOAT_EQ(photo->getFlyPosition().y, 300.0f);

    ASSERT_EQ(queuedForLevelLayer(), std::vector<std::string>({"PhotoHint"}));
    field->AcceptMessage(Message("PhotoHint"));
    EXPECT_FLOAT_EQ(field->getPhotoFlash(), 1.0f);
    EXPECT_GT(photoTimer, 0.0f);
}

TEST_F(Pickups, TheShowPickupAddsAHintAndFadesInPlace)
{
    // A count other than zero shows that the pickup adds one to what is there, giving 3, and does
    // not start over.
    gameInfo.setLocalInt("HintsCount", 2);
    auto show = make<ISpyItemShowHint>("ShowHint");
    EXPECT_FLOAT_EQ(show->getFlightScale(), 0.5f) << "20 units on the longer side";
    EXPECT_FLOAT_EQ(ISpyItemShowHint::iconScale(10, 40), 0.5f);
    EXPECT_FLOAT_EQ(ISpyItemShowHint::iconScale(10, 10), 2.0f) << "not capped at 1";
    ASSERT_TRUE(show->OnClick(centre()));
    EXPECT_EQ(screen->count("ShowTutorial"), 1) << "the first show pickup explains itself";
    // With the count at 2 the click marks TrainISpyHint2. The next test leaves the count unset,
    // and there the click asks for TrainISpyHint1.
    EXPECT_TRUE(gameInfo.HintWasShowed("TrainISpyHint2"));
    EXPECT_EQ(played("ISpyShowHint_hit"), 1);
    // The target works out at (599, -2) in field units.
    EXPECT_FLOAT_EQ(show->getTarget().x, 776.0f - 157.0f - 20.0f);
    EXPECT_FLOAT_EQ(show->getTarget().y, 18.0f - 20.0f);

    runUntil(*show, ISpyPurchase::FadingInPlace);
    // The message is already queued when the fade begins, so the hint does not wait for the icon
    // to disappear.
    ASSERT_EQ(queuedForLevelLayer(), std::vector<std::string>({"ShowHint"}));
    field->AcceptMessage(Message("ShowHint"));
    EXPECT_EQ(gameInfo.getLocalInt("HintsCount", 0), 3);
    // The item is in FadingInPlace when this starts, so the returned time is the length of the
    // fade alone.
    const float fading = runUntil(*show, ISpyPurchase::Gone);
    EXPECT_NEAR(fading, 1.0f, 0.02f);
}

TEST_F(Pickups, TheShowPickupWaitsInTheAirDuringItsTutorialStep)
{
    TaskTutorial tutorial(nullptr, nullptr);
    // The click and the flight look at the tutorial through this global, so it has to be set
    // before the pickup is clicked.
    levelTutorial = &tutorial;
    auto show = make<ISpyItemShowHint>("ShowHint");
    ASSERT_TRUE(show->OnClick(centre()));
    EXPECT_EQ(screen->count("ShowTutorial"), 1);
    queueTutorialStep(tutorial, "TrainISpyHint1"); // the step the click asked for
    runUntil(*show, ISpyPurchase::Flying);
    // Five seconds of updates, far more than the flight needs to get past the point where it
    // hangs.
    for (int i = 0; i < 500; ++i)
        show->Update(0.01f);
    EXPECT_EQ(show->getFindState(), ISpyPurchase::Flying);
    // The flight is held just after it has begun. The range leaves room for the step that carries
    // it past 0.05.
    EXPECT_GE(show->getProgress(), 0.05f);
    EXPECT_LT(show->getProgress(), 0.07f);
    // Replacing the step releases the same pickup, which goes on to the end without another click.
    queueTutorialStep(tutorial, "");
    runUntil(*show, ISpyPurchase::FadingInPlace);
    EXPECT_EQ(show->getFindState(), ISpyPurchase::FadingInPlace);
}

TEST_F(Pickups, ACoinTurnsIntoAPileAtOnce)
{
    gameInfo.setGlobalBool("IsSaveStat", true);
    // Starting from 2 tells an increment, which gives 3, from a plain overwrite with 1.
    gameInfo.saveStat("HO", "coin", "2");
    auto coin = make<ISpyItemCoin>("Coin");
    ASSERT_TRUE(coin->OnClick(centre()));
    // No Update has run yet: a coin skips the flight and is gone within the click itself.
    EXPECT_EQ(coin->getFindState(), ISpyPurchase::Gone);
    EXPECT_FALSE(coin->hasFlyingShadow());
    EXPECT_FALSE(coin->OnClick(centre())) << "a second click is refused";
    EXPECT_EQ(played("ISpyCoinFound"), 1);
    EXPECT_EQ(gameInfo.GetStatValue("HO", "coin"), "3");
    EXPECT_EQ(screen->count("ShowTutorial"), 1);

    const auto& piles = desk().getLevelMoney().getPiles();
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_EQ(piles[0]->getKey(), MoneyPile::kFoundCoinKey);
    EXPECT_EQ(piles[0]->getCoins().size(), 5u);
    // The total is checked rather than the single coins, so the way 25 is split over the five is
    // left open.
    int amount = 0;
    for (const auto& c : piles[0]->getCoins())
        amount += c->getAmount();
    EXPECT_EQ(amount, 25);
    EXPECT_EQ(piles[0]->getPosition(), IPoint(120 + 157, 220)) << "the coin's centre on the screen";
}

TEST_F(Pickups, ACoinIsHitWithinOnePointThreeTimesItsPicture)
{
    auto coin = make<ISpyItemCoin>("Coin");
    auto photo = make<ISpyItemPhotoHint>("PhotoHint");
    // The picture is opaque within 10 units of its centre.
    const IPoint justOutside = centre() + IPoint(12, 0);
    // Scaled back by 1.3, 12 units become about 9.2, inside the opaque 10, while 14 become about
    // 10.8 and miss.
    EXPECT_TRUE(coin->HitTest(justOutside));
    EXPECT_FALSE(photo->HitTest(justOutside));
    EXPECT_FALSE(coin->HitTest(centre() + IPoint(14, 0)));
    EXPECT_TRUE(coin->HitTest(centre()));
}

TEST_F(Pickups, InactivePickupsAreGoneAndTenEditorStepsTurnOneDegree)
{
    auto termo = make<ISpyItemTermoHint>("TermoHint", "angle='5'");
    EXPECT_FLOAT_EQ(termo->getAngle(), 5.0f);
    termo->SetActive(false);
    EXPECT_EQ(termo->getFindState(), ISpyPurchase::Gone);
    EXPECT_FALSE(termo->hasFlyingShadow());
    EXPECT_FALSE(termo->OnClick(centre()));
    // Switching a pickup off by hand must not look like the end of a flight, so the screen gets no
    // call to hide a shadow.
    EXPECT_EQ(screen->count("HideShadow"), 0);
    termo->SetActive(true);
    EXPECT_EQ(termo->getFindState(), ISpyPurchase::InScene);

    auto coin = make<ISpyItemCoin>("Coin");
    float angle = 0.0f;
    // Each call returns the new angle and moves it by 0.1 degrees, so ten make 1.0 and one step
    // back gives 0.9. The tolerance covers the rounding of the repeated sums.
    for (int i = 0; i < 10; ++i)
        angle = coin->AdjustAngle(false);
    EXPECT_NEAR(angle, 1.0f, 1e-5f);
    EXPECT_NEAR(coin->AdjustAngle(true), 0.9f, 1e-5f);
}

TEST_F(Pickups, TheCoinAndTheShowPickupGlitterWithoutAnOwner)
{
    auto coin = make<ISpyItemCoin>("Coin");
    field->getItems().clear();
    EXPECT_TRUE(coin->RunGlitter("glitter"));
    // Marks the hint as shown beforehand, which is what makes the show pickup refuse to glitter
    // while the coin accepts.
    gameInfo.ShowHint("TrainISpyHint1");
    auto show = make<ISpyItemShowHint>("ShowHint");
    EXPECT_FALSE(show->RunGlitter("glitter")) << "the show pickup has been explained";
    // A clicked coin is gone, and with that its glitter is refused too.
    coin->OnClick(centre());
    EXPECT_FALSE(coin->RunGlitter("glitter"));
}

} // namespace
