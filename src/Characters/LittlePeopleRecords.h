#pragma once
// The butler's places as his settings file lists them: where he drops things, plays with the dog,
// greets the player, talks with the dog and watches butterflies.
#include <string>
#include <vector>

#include "math/IPoint.h"

// A point with the way the butler faces there.
struct DropPoint
{
    int x = 0;
    int y = 0;
    int direction = 0;

    bool operator==(const DropPoint& other) const
    {
        return x == other.x && y == other.y && direction == other.direction;
    }
};

// Where the butler throws the stick from and where it lands.
struct PlayPoint
{
    int arrowPeople = 0;
    int arrowDog = 0;
    IPoint PosPeople;
    IPoint PosDog;
    int yBound = 0;
    std::string namePoint;
    std::vector<IPoint> PointPalka;
    std::vector<IPoint> PointDog;
};

// A place where the butler (and the dog) wait for a dialogue tree to start.
struct StayPoint
{
    std::string namePoint;
    std::string person;
    std::string tree;
    int firstVertex = 0;
    DropPoint PosVelmer;
    DropPoint PosDog;
};

struct TalkWithDogPoint
{
    IPoint PosPeople;
    bool peopleSit = false;
    IPoint PosDog;
    int arrowPeople = 0;
    int arrowDog = 0;
    std::string namePoint;
};

struct ButterflyPoint
{
    IPoint PosPeople;
    int arrowPeople = 0;
};
