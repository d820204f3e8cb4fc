// The two depth orders against hand-worked lists that mix background pieces ("yBound" above 999,
// compared by their rectangle tops with each other) with normal objects: the comparison is then not
// a consistent order, so each result is the one its exact procedure gives.
#include "Estate/DepthSort.h"

#include "Estate/GardenObject.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class Box : public GardenObject
{
public:
    Box(const std::string& name, float y, float bound, int top = 0, float virtualBound = -1.0f)
        : GardenObject(name), top(top), virtualBound(virtualBound)
    {
        this->y = y;
        yBound = bound;
    }
    IRect GetRect() override { return IRect(0, top - 10, 5, 10); }
    float GetYBound() override { return virtualBound >= 0.0f ? virtualBound : yBound; }

private:
    int top;
    float virtualBound;
};

class DepthSortTest : public ::testing::Test
{
protected:
    // Keys: A, E, F 100; D 200; N 1200. B and C are background pieces: by y + yBound B is 1500 and
    // C 1000, by rectangle top B is 300 and C 500. So C > B (tops), B > N, N > C: a cycle.
    std::map<std::string, Box> boxes {
        {"A", Box("A", 100, 0)},         {"B", Box("B", 0, 1500, 300)},   {"C", Box("C", 0, 1000, 500)},
        {"D", Box("D", 150, 50)},        {"E", Box("E", 60, 40)},         {"F", Box("F", 100, 0)},
        {"N", Box("N", 1200, 0)},
    };

    std::vector<GardenObject*> list(const std::string& names)
    {
        std::vector<GardenObject*> objects;
        for (const char name : names)
            objects.push_back(&boxes.at(std::string(1, name)));
        return objects;
    }
    static std::string names(const std::vector<GardenObject*>& objects)
    {
        std::string text;
        for (GardenObject* object : objects)
            text += object->GetName();
        return text;
    }
};

TEST_F(DepthSortTest, BubbleSortAndStableMergeSortGiveTheirOwnResults)
{
    const struct
    {
        const char* input;
        const char* bubble;
        const char* merge;
    } cases[] = {
        // Passes of the bubble sort: BA swap, CA swap, DA swap, EA stay; then BC swap by tops; done.
        {"ABCDE", "CBDAE", "CBDAE"},
        // The cycle: bubble swaps C,N then stops; the merge sort orders [N B] first, then takes C.
        {"CNB", "NCB", "CBN"},
        {"BDC", "CBD", "CBD"},
        // Equal keys keep their order.
        {"AEDF", "DAEF", "DAEF"},
        {"FEA", "FEA", "FEA"},
        {"", "", ""},
        {"N", "N", "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<GardenObject*> bubbled = list(c.input);
        SortByDepth(bubbled);
        EXPECT_EQ(names(bubbled), c.bubble);
        std::vector<GardenObject*> merged = list(c.input);
        StableSortByDepthGreater(merged);
        EXPECT_EQ(names(merged), c.merge);
    }
}

TEST_F(DepthSortTest, TheSceneSortReadsTheFieldAndDepthGreaterTheVirtualBound)
{
    // P: y 100, field 0, but answers 500 when asked (a character placing itself deeper).
    Box p("P", 100, 0, 0, 500.0f);
    Box q("Q", 300, 0);
    EXPECT_TRUE(DepthGreater(&p, &q));
    EXPECT_FALSE(DepthGreater(&q, &p));
    EXPECT_FALSE(DepthGreater(&q, &q));
    std::vector<GardenObject*> objects {&p, &q};
    SortByDepth(objects);
    EXPECT_EQ(names(objects), "QP");
    StableSortByDepthGreater(objects);
    EXPECT_EQ(names(objects), "PQ");
}

} // namespace
