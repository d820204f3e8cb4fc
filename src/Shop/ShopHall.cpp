/*
 * Forwards the shop's mouse, questions and messages to whichever hall exists at the moment of the
 * call. Every method fetches the pointer anew through hallFor and keeps none; where a result is
 * due, a missing hall yields a fixed fallback.
 */
#include "Shop/ShopHall.h"

#include <string>

#include "Hall/Hall.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

// The hall, or null after one log line for the call's name.
Hall* hallFor(const std::string& what)
{
    Hall* hall = currentHall();
    if (!hall)
        logOnce("Shop: no hall; \"" + what + "\" is dropped");
    return hall;
}

} // namespace

bool CurrentShopHall::MouseDown(const IPoint& point)
{
    Hall* hall = hallFor("MouseDown");
    return hall && hall->MouseDown(point);
}

void CurrentShopHall::MouseUp(const IPoint& point)
{
    if (Hall* hall = hallFor("MouseUp"))
        hall->MouseUp(point);
}

void CurrentShopHall::MouseMove(const IPoint& point)
{
    if (Hall* hall = hallFor("MouseMove"))
        hall->MouseMove(point);
}

void CurrentShopHall::MouseWheel(int amount)
{
    if (Hall* hall = hallFor("MouseWheel"))
        hall->MouseWheel(amount);
}

bool CurrentShopHall::CanShopTakeInput()
{
    Hall* hall = hallFor("CanShopTakeInput");
    // Without a hall this is false, which Shop's MouseDown, MouseUp and MouseMove treat like a
    // busy hall: they pass the mouse on to be dropped and return before serving the estate row.
    return hall && hall->CanShopTakeInput();
}

int CurrentShopHall::GetPurchaseState(int index)
{
    Hall* hall = hallFor("GetPurchaseState");
    return hall ? hall->GetPurchaseState(index) : 0;
}

int CurrentShopHall::GetShownPurchaseState(int index)
{
    Hall* hall = hallFor("GetShownPurchaseState");
    return hall ? hall->GetShownPurchaseState(index) : 0;
}

int CurrentShopHall::GetLookCount(int index)
{
    Hall* hall = hallFor("GetLookCount");
    // The fallback is not 0 as in the neighbouring counts, because a hall can itself answer 0; a
    // caller must test for a negative value before using the count.
    return hall ? hall->GetLookCount(index) : -1;
}

int CurrentShopHall::CountBoughtPurchases()
{
    Hall* hall = hallFor("CountBoughtPurchases");
    return hall ? hall->CountBoughtPurchases() : 0;
}

void CurrentShopHall::FinishRain()
{
    if (Hall* hall = hallFor("FinishRain"))
        hall->FinishRain();
}

void CurrentShopHall::PauseCharacters()
{
    if (Hall* hall = hallFor("PauseCharacters"))
        hall->PauseCharacters();
}

void CurrentShopHall::ResumeCharacters()
{
    if (Hall* hall = hallFor("ResumeCharacters"))
        hall->ResumeCharacters();
}

void CurrentShopHall::DrawSnapshotObjects()
{
    if (Hall* hall = hallFor("DrawSnapshotObjects"))
        hall->DrawSnapshotObjects();
}

void CurrentShopHall::AcceptMessage(const Message& message)
{
    // Nothing is queued: a message sent while there is no hall is lost, not delivered to the next
    // one.
    if (Hall* hall = hallFor(message.getPublisher()))
        hall->AcceptMessage(message);
}

Message CurrentShopHall::QueryState(const Message& question)
{
    Hall* hall = hallFor(question.getPublisher());
    return hall ? hall->QueryState(question) : Message();
}
