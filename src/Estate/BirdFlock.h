#pragma once
// Stand-in for a scene's bird flock until the birds arrive: the flock has no birds. It keeps which
// perch kinds are switched on (0 the trees, 1 the cage, as the birds number them), so that what the
// scene asks of it can be seen, and logs once each call that would move a bird.
#include <map>
#include <string>

class BirdFlock
{
public:
    void SetPerchEnabled(bool on, int perchKind) { perchEnabled[perchKind] = on; }
    bool IsPerchEnabled(int perchKind) const;
    void SitCageBirds();
    void CallToCage();
    void NotifyPerchSet(const std::string& setName, bool notify);
    void SetAlpha(float value) { alpha = value; }
    float GetAlpha() const { return alpha; }

private:
    std::map<int, bool> perchEnabled;
    float alpha = 1.0f;
};
