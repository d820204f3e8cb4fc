#include "Estate/BirdFlock.h"

#include "Shell/ScriptInterface/Unavailable.h"

bool BirdFlock::IsPerchEnabled(int perchKind) const
{
    const auto found = perchEnabled.find(perchKind);
    return found != perchEnabled.end() && found->second;
}

void BirdFlock::SitCageBirds() { reportUnavailable("BirdFlock::SitCageBirds"); }
void BirdFlock::CallToCage() { reportUnavailable("BirdFlock::CallToCage"); }
void BirdFlock::NotifyPerchSet(const std::string&, bool) { reportUnavailable("BirdFlock::NotifyPerchSet"); }
