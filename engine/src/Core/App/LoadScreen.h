#pragma once
// Whatever loading display the game provides: the application reports each loaded item to it.
namespace Core {

class LoadScreen
{
public:
    virtual ~LoadScreen() = default;
    virtual void Begin() = 0; // the game calls it when it installs its loading display
    virtual void Step() = 0;  // once per loaded item
};

} // namespace Core
