#pragma once
// One portrait of the desk's face list: a skeleton read from a face file, drawn at an offset,
// and the customer's moods played on it.
#include "math/IPoint.h"

#include <memory>
#include <string>

class Skeleton;

class CustomerFace
{
public:
    explicit CustomerFace(std::unique_ptr<Skeleton> skeleton);
    ~CustomerFace();
    CustomerFace(const CustomerFace&) = delete;
    CustomerFace& operator=(const CustomerFace&) = delete;

    void Update(float dt);
    void Draw();
    // Plays a variant of the mood: "neitr" by the hearts left (once, after the current animation
    // has finished), any other name as name, name + "2" or name + "3" (looping, unless already on).
    void setMood(const std::string& name, int hearts);
    // The variant setMood would play (the last tried one when the skeleton has none).
    std::string pickVariant(const std::string& name, int hearts) const;
    // The current animation's name is not a neutral one.
    bool showsMood() const;

    Skeleton& getSkeleton() { return *skeleton; }
    IPoint offset;

private:
    bool hasAnimation(const std::string& name) const;

    std::unique_ptr<Skeleton> skeleton;
};
