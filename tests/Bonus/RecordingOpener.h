#pragma once
// Stands in for the platform's opener while a test lives: keeps each checked address it is given
// and starts nothing.
#include "Shell/LinkOpener.h"

#include <string>
#include <vector>

namespace bonustest {

class RecordingOpener : public LinkOpener
{
public:
    RecordingOpener() { setLinkOpener(this); }
    ~RecordingOpener() override { setLinkOpener(nullptr); }

    std::vector<std::string> opened;

protected:
    bool launch(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
};

} // namespace bonustest
