/*
 * Keeps at most one animated amount: Show builds it, Update advances it and drops it once
 * finished, and active tells Update and Draw whether the pointer may be used.
 */
#include "Shop/SpentMoneyText.h"

#include "Shop/MoneyText.h"

void SpentMoneyText::Reset()
{
    active = false;
    text.reset();
    kind = kFirstKind;
}

void SpentMoneyText::Show(int amount, const IPoint& position, float delay)
{
    // The delay goes in negated: 0.5 is passed as -0.5.
    text = std::make_unique<LetterText>("-" + formatMoney(amount), position, IPoint(0, 0), -delay, 1.0f);
    text->SetFont("BigMoney");
    text->SetAnimation(kind);
    text->alignment = 2;
    active = true;
}

void SpentMoneyText::Update(float dt)
{
    if (!active)
        return;
    text->Update(dt);
    if (text->IsFinished())
        Clear();
}

void SpentMoneyText::Draw()
{
    if (active)
        text->Draw();
}

void SpentMoneyText::Clear()
{
    // Unlike Reset, this keeps the current kind.
    active = false;
    text.reset();
}
