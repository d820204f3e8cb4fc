#pragma once
// The money of the running level. A stand-in until the level money arrives: it keeps the counters
// and the piles served customers leave (a pile can be clicked once its coins have dropped, and pays
// its amount at the click), and draws nothing.
#include "math/IPoint.h"

#include <algorithm>
#include <vector>

class LevelMoney
{
public:
    struct Pile
    {
        int key = 0;
        int amount = 0;
        int coinCount = 0;
        IPoint position;
        // Below 0 while the coins drop: -2.3 for 4 coins, -4 for 8.
        float time = 0.0f;
        bool hover = false;
    };

    void clear()
    {
        sellMoney = bonusMoney = foundMoney = 0;
        piles.clear();
    }
    void addSellMoney(int money) { sellMoney += money; }
    void addBonus(int money) { bonusMoney += money; }
    void addFoundMoney(int money) { foundMoney += money; }
    int getSellMoney() const { return sellMoney; }
    int getBonus() const { return bonusMoney; }
    int getFoundMoney() const { return foundMoney; }
    int getTotal() const { return sellMoney + bonusMoney + foundMoney; }

    void addPile(int key, int amount, int coinCount, int x, int y)
    {
        const float time = coinCount == 4 ? -2.3f : coinCount == 8 ? -4.0f : 0.0f;
        piles.push_back({key, amount, coinCount, IPoint(x, y), time, false});
    }
    void setPileHover(int key, bool on)
    {
        if (Pile* pile = findPile(key))
            pile->hover = on;
    }
    // The first pile with that key pays and goes, once its coins lie; false when there is none.
    bool clickPile(int key)
    {
        const auto pile = std::find_if(piles.begin(), piles.end(), [key](const Pile& p) { return p.key == key; });
        if (pile == piles.end() || pile->time < 0.0f)
            return false;
        addSellMoney(pile->amount);
        piles.erase(pile);
        return true;
    }
    // Collects every pile left on the desk.
    void clickAll()
    {
        for (const Pile& pile : piles)
            addSellMoney(pile.amount);
        piles.clear();
    }
    void Update(float dt)
    {
        for (Pile& pile : piles)
            pile.time += dt;
    }
    void Draw() {}

    const std::vector<Pile>& getPiles() const { return piles; }

private:
    Pile* findPile(int key)
    {
        for (Pile& pile : piles)
            if (pile.key == key)
                return &pile;
        return nullptr;
    }

    int sellMoney = 0;
    int bonusMoney = 0;
    int foundMoney = 0;
    std::vector<Pile> piles;
};
