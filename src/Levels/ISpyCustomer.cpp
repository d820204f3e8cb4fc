/*
 * Runs one seat from order to payment as a state machine stepped by Update, with a single timer
 * whose meaning changes with the state. A seat goes through reset, takeOrder, the waiting clock,
 * onClick and findItem, then the message that an object's flight has ended, and serve; collecting
 * the pile calls reset again. reset must come before each takeOrder, because it reads the heart
 * times that takeOrder scales in place. The objects and the face are held as plain pointers and
 * not deleted here. Money goes through the desk's LevelMoney, where the seat's y position
 * identifies its pile.
 */
#include "Levels/ISpyCustomer.h"

#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "GUI/Widget.h"
#include "Levels/CustomerFace.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelParameters.h"
#include "Levels/LevelScreenLink.h"
#include "Levels/LevelSounds.h"
#include "Quests/TaskTutorial.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::string ISpyCustomer::fontName;
Render::Texture* ISpyCustomer::panelTexture = nullptr;
bool ISpyCustomer::termoSoundDue = false;

namespace {

// Where the hint flame starts, in screen coordinates; the flight paths are keyed backwards, so
// this is their value at 1.
const IPoint kHintTarget(722, 17);

// The level screen, or the field itself where no level screen exists (tools, tests): the level
// screen hands every message on to the field anyway.
void toLevelScreen(ISpyField* field, const Message& message)
{
    if (levelScreenWidget())
        sendToLevelScreen(message);
    else if (field)
        field->AcceptMessage(message);
}

bool saveStats()
{
    return gameInfo.getGlobalBool("IsSaveStat", false);
}

// A path with fewer than two keys counts as 0 and is not evaluated.
float elapsedOf(const TimedSpline& spline, float t)
{
    return spline.size() < 2 ? 0.0f : spline.getValue(t);
}

} // namespace

ISpyCustomer::ISpyCustomer(rapidxml::xml_node<char>* element, ISpyField* field) : field(field)
{
    arrivalPause = Xml::getFloatAttribute(element, "pause_start", 0.0f);
    if (rapidxml::xml_node<char>* text = element ? element->first_node("Text") : nullptr)
        textOffset = IPoint(Xml::getIntAttribute(text, "x", 0), Xml::getIntAttribute(text, "y", 0));
    shiftX = Xml::getFloatAttribute(element, "shiftX", 0.0f);
    position = IPoint(Xml::getIntAttribute(element, "x", 0), Xml::getIntAttribute(element, "y", 0));
    loadTermoTextures();
}

ISpyCustomer::~ISpyCustomer()
{
    // The level screen's container holds the flame, so it can outlast the seat unless it is ended
    // here.
    finishHintFlame();
}

// The flame is endless: a seat freed or gone during its flight must end it, or it burns on.
void ISpyCustomer::finishHintFlame()
{
    // The container is asked first whether the flame is still alive, since the pointer may be
    // stale; only then is it used.
    GUI::Widget* screen = levelScreenWidget();
    if (hintFlame && screen && screen->getEffects().IsAlive(hintFlame))
        hintFlame->Finish();
    hintFlame = nullptr;
}

// --- Seat -----------------------------------------------------------------------------------------

void ISpyCustomer::reset()
{
    effects.KillAll();
    termoOn = false;
    termoEasing = false;
    hearts = 3;
    for (CustomerHeart& heart : heartViews)
        heart.reset();
    readHeartTimes(true);
    finishHintFlame();
    hintTimer = 0.0f;
    state = Free;
    deliveredItem = nullptr;
    order = ISpyOrder();
    // Sent last: if the receiver seats a new customer at once, none of the clearing above can wipe
    // the new order.
    toLevelScreen(field, Message("OnFreeCustomer"));
}

void ISpyCustomer::readHeartTimes(bool collectorRule)
{
    // Limits of 3000 and more seconds keep hearts from breaking in ordinary play on a collector
    // level.
    if (collectorRule && isCollectorLevel)
    {
        heartTime1 = 5000.0f;
        heartTime2 = 4000.0f;
        heartTime3 = 3000.0f;
        return;
    }
    const std::string prefix = gameInfo.isRelaxMode() ? "Relax_" : "";
    heartTime1 = levelParameterFloat(prefix + "Time_1_Heart");
    heartTime2 = levelParameterFloat(prefix + "Time_2_Heart");
    heartTime3 = levelParameterFloat(prefix + "Time_3_Heart");
}

// Seats a customer in a seat that reset has prepared. Without that reset, a second order of
// several objects would scale the heart times twice, by 1.44 instead of 1.2.
void ISpyCustomer::takeOrder(CustomerFace* newFace, const ISpyOrder& newOrder, int newFaceIndex)
{
    faceIndex = newFaceIndex;
    logLongWait = saveStats() && !editMode;
    state = Arriving;
    face = newFace;
    order = newOrder;
    // Kept apart from the order's own list, which shrinks with each delivery, so the extra pay and
    // the heart scale still count the whole order.
    itemCount = static_cast<int>(order.objects.size());
    if (itemCount > 1)
    {
        heartTime1 *= kHeartOrderScale;
        heartTime2 *= kHeartOrderScale;
        heartTime3 *= kHeartOrderScale;
    }
    // calcPayment adds priceVariation, so the last customer's share must be gone before the base
    // price is worked out.
    priceVariation = 0;
    price = calcPayment();
    if (!isCollectorLevel)
    {
        // Up to 15 percent either way: a price of 110 gives a spread of 16, and v runs from -16 to
        // 15 for a rand below 32768. The share is stored in priceVariation so that later calls of
        // calcPayment keep it instead of rolling again.
        const int spread = static_cast<int>(0.15 * price);
        const int v = -spread + static_cast<int>(math::rand() / 32768.0 * 2 * spread);
        price += v;
        priceVariation = v;
    }
    const std::string text = orderString();
    // An order without numeral forms shows its plain name; orderText stays empty then.
    shownText = bubbleText(text.empty() ? order.name : text);
    orderText = bubbleText(text);
    seatedBeforeStart = levelState == LevelIdle;
    if (!isTutorialStep(""))
        timer = 0.0f;
    else if (seatedBeforeStart)
        timer = -arrivalPause;
    else
        timer = -3.5f + static_cast<float>(math::rand()) / 32768.0f * 2.8f;
}

// The order as the player now sees it, with the objects that fill it: what was asked for, and where.
void ISpyCustomer::logOrder() const
{
    std::string ids;
    for (const ISpyItem* item : order.objects)
        ids += " " + item->getObjectId();
    logMessage("Customer at " + std::to_string(position.x) + "," + std::to_string(position.y) + " waits for \"" + order.name
               + "\":" + ids);
}

std::string ISpyCustomer::orderString() const
{
    const int left = static_cast<int>(order.objects.size());
    const int forms = static_cast<int>(order.names.size());
    if (forms == 0)
        return std::string();
    // The forms are for one object, two objects and so on, and the last form serves all larger
    // counts: with three forms, five objects left give index 2. With no object left it is index 0,
    // hence the check of left before front() is read.
    const int i = std::clamp(left - 1, 0, forms - 1);
    if (i == 0 && left > 0 && !order.objects.front()->getGroupName().empty() && namesLanguage != 0)
        return order.objects.front()->getGroupName();
    return order.names[static_cast<std::size_t>(i)];
}

TText ISpyCustomer::bubbleText(const std::string& text)
{
    // Hung from the price row down into the bubble, and narrower than it: a name of two lines, once
    // centred on the bubble point, ran up over the price, and a wide one past the card's edge.
    return TText(text, "width=100 font=" + fontName + " align=center valign=top", nullptr);
}

// Adds up the pay from the current hearts, so it falls as hearts break. Hearts of 0 and -1 both
// give no heart money. A collector level pays one fixed sum, whatever the hearts.
int ISpyCustomer::calcPayment() const
{
    if (isCollectorLevel)
        return levelParameterInt("Money_Collector");
    int sum = levelParameterInt("Money_Base") + priceVariation;
    if (hearts > 0)
        sum += levelParameterInt("Money_1_Heart");
    if (hearts > 1)
        sum += levelParameterInt("Money_2_Heart");
    if (hearts > 2)
        sum += levelParameterInt("Money_3_Heart");
    // The first object is covered by the base: an order of three adds the excess twice.
    if (itemCount > 1)
        sum += levelParameterInt("Money_Base_Excess") * (itemCount - 1);
    return sum;
}

// --- Update ---------------------------------------------------------------------------------------

void ISpyCustomer::Update(float dt)
{
    if (state == Free)
        return;
    // A negative timer means the customer has not come yet, so the face, the hint and the hearts
    // stand still too.
    if (timer < 0.0f)
    {
        updateArrival(dt);
        return;
    }
    updateTermoPulse(dt);
    updateHint(dt);
    updateTermoTime(dt);
    if (face)
    {
        face->Update(dt);
        setMood("neitr");
    }
    if (state == Arriving)
    {
        // At speed 2 the slide takes half a second.
        timer += kEntranceSpeed * dt;
        if (timer >= 1.0f)
        {
            // From here the same timer counts waiting time, so the slide's value must not carry
            // over.
            timer = 0.0f;
            state = Waiting;
            logOrder();
        }
    }
    else if (state == Leaving)
    {
        timer -= dt;
        // The timer falls from 2.5, so the sound comes about 1.5 seconds after serving; the flag
        // keeps it from starting again on later frames.
        if (timer < 1.0f && !leaveSoundPlayed)
        {
            levelSounds().PlaySample("ISpyCustomerOut", false);
            leaveSoundPlayed = true;
        }
        if (timer <= 0.0f)
        {
            // Left below zero, the timer would be taken for an arrival delay on the next frame.
            timer = 0.0f;
            state = Gone;
        }
    }
    else if (state == Waiting && isTutorialStep(""))
        updateWaiting(dt);
    bool heartBroke = false;
    for (CustomerHeart& heart : heartViews)
        heartBroke = heart.Update(dt) || heartBroke;
    // hearts went down when the break began; the shown price follows only when a heart's Update
    // returns true.
    if (heartBroke)
        price = calcPayment();
}

void ISpyCustomer::updateArrival(float dt)
{
    timer += dt;
    if (timer < 0.0f || state != Arriving)
        return;
    // The timer is put back just below zero, so this test runs again every frame until play
    // starts, and Draw shows nothing below zero.
    if (levelState != LevelPlaying)
        timer = -0.01f; // out of sight until play starts
    else if (!seatedBeforeStart)
        levelSounds().PlaySample("ISpyCustomerCome", false);
}

// Works in two phases. While the flame flies, only hintFlight runs, from 1 to 0 in a second, and
// hintTimer stands still; once the flame has landed or is gone, hintTimer counts down.
void ISpyCustomer::updateHint(float dt)
{
    if (hintTimer <= 0.0f)
        return;
    GUI::Widget* screen = levelScreenWidget();
    if (hintFlame && !(screen && screen->getEffects().IsAlive(hintFlame)))
        hintFlame = nullptr; // the level screen's effects went first
    if (!hintFlame)
    {
        // Stops at exactly 0, the value startHint demands before it allows another hint.
        hintTimer = std::max(hintTimer - dt, 0.0f);
        return;
    }
    hintFlight = std::max(hintFlight - dt, 0.0f);
    hintFlame->SetPosition(FPoint(elapsedOf(hintPathX, hintFlight), elapsedOf(hintPathY, hintFlight)));
    if (hintFlight > 0.0f)
        return;
    finishHintFlame();
    Message arrived("RunEffect");
    // The path is in screen coordinates while the effect's point is a field point, so the screen
    // offset is taken off x.
    const IPoint at = isCollectorLevel ? IPoint(static_cast<int>(elapsedOf(hintPathX, 0.0f)) - ISpyField::getScreenOffsetX(),
                                                static_cast<int>(elapsedOf(hintPathY, 0.0f)))
                                       : IPoint(-35, position.y + 30);
    arrived.getVariables().setPoint("effPos", at);
    arrived.getVariables().setString("effName", "FindTermo");
    if (field)
        field->AcceptMessage(arrived);
}

void ISpyCustomer::updateTermoTime(float dt)
{
    if (termoTime <= 0.0f)
        return;
    // The thermometer's time stands still during this tutorial step, so it cannot run out before
    // the step is done.
    if (!isTutorialStep("TrainISpyTermo2"))
        termoTime -= dt;
    if (termoTime < 0.0f)
        setTermo(false);
}

void ISpyCustomer::setMood(const std::string& name)
{
    if (face)
        face->setMood(name, hearts);
}

// heart runs from 1 to 3. The caller lowers hearts first, because setMood passes the new count to
// the face.
void ISpyCustomer::breakHeart(int heart)
{
    heartViews[static_cast<std::size_t>(heart - 1)].startBreak();
    setMood("neitr_sad");
}

void ISpyCustomer::updateWaiting(float dt)
{
    timer += dt;
    // Each break starts this much before its limit, so that the animation ends about when the
    // limit is reached. The tests follow one another without else: one long frame can break
    // several hearts in order.
    const float lead = CustomerHeart::breakDuration;
    if (hearts == 3 && timer + lead > heartTime3)
    {
        hearts = 2;
        breakHeart(3);
    }
    if (hearts == 2 && timer + lead > heartTime2)
    {
        hearts = 1;
        breakHeart(2);
    }
    if (hearts == 1 && timer + lead > heartTime1)
    {
        hearts = 0;
        breakHeart(1);
    }
    // Here the full limit counts, without the lead. The value -1 marks that the sad mood has been
    // set, so this happens once; without a face it stays pending.
    if (hearts == 0 && timer > heartTime1 && face)
    {
        hearts = -1;
        setMood("sad");
    }
    if (logLongWait && timer > kLongWait)
        logLongWaitOnce();
}

void ISpyCustomer::logLongWaitOnce()
{
    // Cleared first, so an order is logged once; takeOrder arms it again.
    logLongWait = false;
    std::string ids = gameInfo.GetStatValue("HO", "purchases50");
    for (const ISpyItem* item : order.objects)
        ids += item->getObjectId() + "@&@&@";
    gameInfo.SaveStat("HO", "purchases50", ids);
}

// --- Click and find -------------------------------------------------------------------------------

bool ISpyCustomer::onMoneySpot(const IPoint& p) const
{
    // The point's x is moved to screen coordinates to match position. The spot is centred 100
    // right of and 40 below the seat: with the seat at (0, 100) and no offset it covers x 66 to
    // 134 and y 116 to 164.
    return std::abs(p.x + ISpyField::getScreenOffsetX() - position.x - 100) < 35 && std::abs(p.y - position.y - 40) < 25;
}

bool ISpyCustomer::collectMoney()
{
    if (state == Leaving && timer < 0.8f)
    {
        state = Gone; // a click while walking out already collects
        timer = 0.0f;
    }
    // The pile is found by the seat's y. If it does not take the click, the seat stays occupied
    // and can be tried again.
    if (state != Gone || !field || !field->getDesk().getLevelMoney().clickPile(position.y))
        return false;
    timer = 0.0f;
    // reset leaves the face alone, so it is let go here, before reset offers the seat to a new
    // customer.
    face = nullptr;
    reset();
    return true;
}

bool ISpyCustomer::onClick(const IPoint& p, bool force)
{
    // Money comes before the block test, so it can be collected while the field is blocked.
    if ((force || onMoneySpot(p)) && collectMoney())
        return true;
    if (field && field->isBlocked())
        return false;
    if (state == Waiting)
        if (ISpyItem* item = pickOrderedItem(p, force))
        {
            findItem(*item);
            return true;
        }
    const int sx = p.x + ISpyField::getScreenOffsetX();
    if (face && state == Waiting && sx >= position.x && sx <= position.x + 55 && p.y >= position.y + 5
        && p.y <= position.y + 60)
        setMood("click");
    // A click on the face changes the mood but does not count as used, so the caller may still act
    // on it.
    return false;
}

ISpyItem* ISpyCustomer::pickOrderedItem(const IPoint& p, bool force) const
{
    for (ISpyItem* item : order.objects)
        if (!item->IsFound() && (force || item->HitTest(p)))
            return item;
    return nullptr;
}

int ISpyCustomer::unfoundCount() const
{
    return static_cast<int>(std::count_if(order.objects.begin(), order.objects.end(),
                                          [](const ISpyItem* item) { return !item->IsFound(); }));
}

// Gives back the heart whose break is still running when the last object is found: with hearts at
// 2 and the third heart breaking, hearts returns to 3 and the break is cleared. If no heart is
// saved, the sad mark -1 becomes 0.
void ISpyCustomer::saveBreakingHeart()
{
    for (int heart = 3; heart >= 1; --heart)
    {
        CustomerHeart& view = heartViews[static_cast<std::size_t>(heart - 1)];
        if (hearts == heart - 1 && view.isBreaking())
        {
            hearts = heart;
            view.clearBreak();
            return;
        }
    }
    hearts = std::max(hearts, 0);
}

void ISpyCustomer::findItem(ISpyItem& item)
{
    // Counted before the object is told of the find, so it includes this one, and 1 means the
    // last.
    const int unfound = unfoundCount();
    levelSounds().PlaySample("ISpyFoundItem", false);
    if (unfound == 1)
    {
        // The clock starts afresh so that the last object's flight does not cost another heart.
        // The heart is saved before the price is worked out, since the pay depends on it.
        timer = 0.0f;
        saveBreakingHeart();
        price = calcPayment();
    }
    if (photoTimer > 0.0f)
        addToLevelStat("find_with_photo", 1);
    if (termoTime > 0.0f)
        addToLevelStat("find_with_termo", 1);
    // Must come before the find message: setTermo returns early when the order has no unfound
    // object, and the thermometer would stay on.
    if (termoOn || termoEasing)
        setTermo(false);
    // Leaves just the half second in which the bubble fades from the picture back to the text.
    hintTimer = std::min(hintTimer, 0.5f);
    if (isTutorialStep("TrainISpyHelloTime"))
    {
        if (levelTutorial)
            levelTutorial->HideTutorial(true);
    }
    else if (isTutorialStep("TrainISpyHello1") && levelTutorial)
        levelTutorial->RemoveTutorial("TrainISpyHelloTime");

    Message fly("FindPurchase");
    fly.getVariables().setPoint("pos", position + textOffset + IPoint(0, -5));
    item.OnFindMessage(fly);

    Message found("OnFindISpyItem", item.getObjectId(), unfound);
    if (order.index >= 0)
        found.getVariables().setString("group_name", order.name);
    found.getVariables().setPoint("effPos", item.GetStartPosition());
    if (field)
        field->AcceptMessage(found);

    timeSinceLastFind = 0.0f;
    // The streak is no member of the seat, so finds at other seats count towards it; it is raised
    // before the bonus is judged.
    findStreak += 1;
    if (!isCollectorLevel)
        giveFindBonus(item);
    toLevelScreen(field, Message("ResetTutorialTime"));
    if (field)
        field->resetModerator();
}

void ISpyCustomer::giveFindBonus(ISpyItem& item)
{
    // The two bonuses exclude each other through photoTimer. Without the photo, every find from
    // the second of a streak on earns 25; with it, the fifth earns 50 and the streak starts again
    // from 0.
    const bool speed = findStreak >= 2 && photoTimer <= 0.0f;
    const bool photo = !speed && photoTimer > 0.0f && findStreak >= 5;
    if (!speed && !photo)
        return;
    const int amount = speed ? kSpeedBonus : kPhotoBonus;
    if (field)
        field->getDesk().getLevelMoney().addSellMoney(amount);
    addToLevelStat(speed ? "speed_bonus_money" : "photo_bonus_money", amount);
    Message bonus("CreateBonus");
    if (photo)
    {
        bonus.getVariables().setBool("photo", true);
        findStreak = 0;
    }
    bonus.getVariables().setPoint("pos", item.GetCenter());
    toLevelScreen(field, bonus);
}

// --- Messages -------------------------------------------------------------------------------------

void ISpyCustomer::AcceptMessage(const Message& message)
{
    if (message.is("OnEndFlyItem"))
        onEndFlyItem(message.getData());
    else if (message.is("UpdateCustomersHearts"))
        rescaleHeartTimes();
    else if (message.is("TermoHint"))
    {
        setTermo(true);
        termoTime = kTermoDuration;
    }
}

void ISpyCustomer::onEndFlyItem(const std::string& objectId)
{
    levelSounds().PlaySample("ISpyItemFlyEnd", false);
    const auto delivered = std::find_if(order.objects.begin(), order.objects.end(),
                                        [&](const ISpyItem* item) { return item->getObjectId() == objectId; });
    // An id that is not in this order belongs to no object waited for here, so nothing but the
    // sound happens.
    if (delivered == order.objects.end())
        return;
    // Kept after it leaves the order, because Draw shows it in the bubble once the customer is
    // served.
    deliveredItem = *delivered;
    order.objects.erase(delivered);
    setMood("happy");
    if (order.objects.empty())
    {
        serve();
        return;
    }
    const std::string text = orderString();
    orderText = bubbleText(text);
    if (!text.empty())
        shownText = orderText;
    else
        logError("Group task " + order.name + " : not found next text.");
}

void ISpyCustomer::serve()
{
    timer = kLeaveTime;
    state = Leaving;
    leaveSoundPlayed = false;
    float delay = 0.0f;
    // The remaining hearts rejoice from the highest down, a tenth of a second apart: with two
    // left, heart 2 starts at 0 and heart 1 at 0.1.
    for (int heart = 3; heart >= 1; --heart)
        if (hearts > heart - 1)
        {
            heartViews[static_cast<std::size_t>(heart - 1)].startJoy(delay);
            delay += 0.1f;
        }
    const int payment = calcPayment();
    if (payment != 0 && field)
        field->getDesk().getLevelMoney().addPile(position.y, payment, isCollectorLevel ? 8 : 4, position.x, position.y);
    toLevelScreen(field, Message("Find Item"));
}

// Keeps the customer's progress within the current heart when the limits change. With two hearts,
// old limits 20 and 30 and a timer of 25, g is 0.5; new limits 30 and 40 then put the timer at 35.
void ISpyCustomer::rescaleHeartTimes()
{
    const float t1 = heartTime1;
    const float t2 = heartTime2;
    const float t3 = heartTime3;
    float g = 0.0f;
    if (hearts == 1)
        g = (timer - t2) / (t1 - t2);
    else if (hearts == 2)
        g = (timer - t3) / (t2 - t3);
    else if (hearts == 3)
        g = timer / t3;
    readHeartTimes(false);
    // The times just read are unscaled, so a larger order needs its factor again.
    if (itemCount > 1)
    {
        heartTime1 *= kHeartOrderScale;
        heartTime2 *= kHeartOrderScale;
        heartTime3 *= kHeartOrderScale;
    }
    // Equal old limits divide by zero; the timer is then left as it was.
    if (state != Waiting || !std::isfinite(g))
        return;
    if (hearts == 1)
        timer = heartTime2 + g * (heartTime1 - heartTime2);
    else if (hearts == 2)
        timer = heartTime3 + g * (heartTime2 - heartTime3);
    else if (hearts == 3)
        timer = heartTime3 * g;
}

// --- Hint and glitter -----------------------------------------------------------------------------

bool ISpyCustomer::startHint()
{
    // A hint still running, flame or countdown, refuses a new one.
    if ((state != Arriving && state != Waiting) || hintTimer != 0.0f)
        return false;
    ISpyItem* target = nullptr;
    if (isCollectorLevel)
    {
        std::vector<ISpyItem*> unfound;
        for (ISpyItem* item : order.objects)
            if (!item->IsFound())
                unfound.push_back(item);
        if (unfound.empty())
            return false;
        target = unfound[static_cast<std::size_t>(math::RandomInt(static_cast<int>(unfound.size())))];
    }
    // Counted from the flame's landing, or at once when no flame could be made.
    hintTimer = kHintDuration;
    hintFlight = 1.0f;
    hintPathX.Clear();
    hintPathY.Clear();
    if (target)
    {
        hintTimer = 3.0f;
        const IPoint c = target->GetCenter();
        const float cx = static_cast<float>(c.x + ISpyField::getScreenOffsetX());
        hintPathX.addKey(0.0f, cx);
        hintPathX.addKey(0.5f, (cx + kHintTarget.x) / 2.0f);
        hintPathY.addKey(0.0f, static_cast<float>(c.y));
        // The midpoint is pushed 20 to 50 units down the screen, at random, so the flame flies in
        // a curve that varies.
        hintPathY.addKey(0.5f, (c.y + kHintTarget.y) / 2.0f + 50.0f - 30.0f * math::rand() / 32768.0f);
    }
    else
    {
        hintPathX.addKey(0.0f, 120.0f);
        hintPathX.addKey(0.5f, 400.0f);
        hintPathY.addKey(0.0f, static_cast<float>(position.y + 30));
        hintPathY.addKey(0.5f, static_cast<float>(position.y + 30));
    }
    hintPathX.addKey(1.0f, static_cast<float>(kHintTarget.x));
    hintPathY.addKey(1.0f, static_cast<float>(kHintTarget.y));
    // The gradients depend on the keys, so they are worked out after the last key and before the
    // path is first read.
    hintPathX.CalculateGradient();
    hintPathY.CalculateGradient();
    GUI::Widget* screen = levelScreenWidget();
    hintFlame = screen ? screen->AddEffect("ArtefactFlame") : nullptr;
    if (hintFlame)
    {
        // hintFlight starts at 1, so the flame is placed at that end of the path before it is
        // started.
        hintFlame->SetPosition(FPoint(elapsedOf(hintPathX, 1.0f), elapsedOf(hintPathY, 1.0f)));
        hintFlame->Reset();
    }
    return true;
}

bool ISpyCustomer::runGlitter()
{
    if (state != Waiting || order.objects.empty())
        return false;
    const int k = math::RandomInt(static_cast<int>(order.objects.size()));
    return order.objects[static_cast<std::size_t>(k)]->RunGlitter("glitter");
}

void ISpyCustomer::drawWantedItem()
{
    if (state != Waiting)
        return;
    for (ISpyItem* item : order.objects)
        if (!item->IsFound())
        {
            item->Draw();
            return;
        }
}

bool ISpyCustomer::showsMood() const
{
    return face && face->showsMood();
}

void ISpyCustomer::forgetObject(const ISpyItem* item)
{
    auto& objects = order.objects;
    // Both places that keep the object's pointer must drop it, or a later draw or click would use
    // a deleted object.
    objects.erase(std::remove(objects.begin(), objects.end(), item), objects.end());
    if (deliveredItem == item)
        deliveredItem = nullptr;
}
