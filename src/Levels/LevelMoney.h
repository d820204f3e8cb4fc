#pragma once
// The money of the running level. A stand-in until the level money arrives: no piles, no sum.
class LevelMoney
{
public:
    // Collects every pile left on the desk.
    void clickAll() {}
    void addSellMoney(int money) {}
};
