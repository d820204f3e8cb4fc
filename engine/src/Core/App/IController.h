#pragma once
// Something that wants an update every frame until it says it is done: screen transitions, jingles,
// list scrolling, the effect observer. The controller manager owns it from addController on.
// Scripts hold controllers by weak link: one the manager has deleted is a script error, not a crash.
#include "Lua/Binding.h"

#include <string>

class IController : public Lua::WeakLinked
{
public:
    IController() : name("noname") {}
    explicit IController(const std::string& name) : name(name) {}
    virtual ~IController() = default;

    virtual void Update(float dt) = 0;
    virtual bool IsFinished() = 0;

    const std::string& getName() const { return name; }

    // While paused the manager does not call Update; the controller keeps its place.
    bool isPaused() const { return paused; }
    void setPaused(bool value) { paused = value; }

    // Set by the manager when IsFinished said true; the controller is deleted at the next sweep.
    bool isFinishedMarked() const { return finished; }
    void setFinishedMark(bool value) { finished = value; }

protected:
    std::string name;
    float elapsed = 0.0f; // for the derived controller's own use

private:
    bool finished = false;
    bool paused = false;
};
