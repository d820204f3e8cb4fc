#pragma once
// One story task of a task queue: started, updated every frame, drawn, offered the mouse and the
// messages its owner passes on, and asked every frame whether it has finished. When the queue
// starts a task its done key counts as shown (the owner can tell that this story or hint need not
// come again); it joins the player's saved shown hints once the task has finished.
#include "math/IPoint.h"

#include <string>

class Message;
namespace GUI {
class Widget;
}

class TaskBase
{
public:
    TaskBase(const std::string& name, GUI::Widget* owner) : name(name), owner(owner) {}
    virtual ~TaskBase() = default;
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    std::string getName() const { return name; }
    std::string getDoneKey() const { return doneKey; }
    void setDoneKey(const std::string& key) { doneKey = key; }
    GUI::Widget* getOwner() const { return owner; }

    virtual void Start() = 0;
    // Once per frame while the task is current (and while it waits in the queue's finished list,
    // where a true answer drops it from that list).
    virtual bool Update(float dt) = 0;
    virtual void Draw() {}
    virtual bool IsFinished() = 0;
    // The queue dropped the task before it ran ("ClearQueue", "Stop").
    virtual void Cancel(bool) {}
    virtual void AcceptMessage(const Message&) {}
    // The mouse in logical coordinates; true when the task consumed the event.
    virtual bool MouseMove(const IPoint&) { return false; }
    virtual bool MouseUp(const IPoint&) { return true; }
    virtual bool MouseDown(const IPoint&) { return true; }
    // Called as the task is queued, before its done key is set.
    virtual void Prepare() {}
    // True: the queue deletes the task the moment it finishes (the queue owns it from queuing on).
    // False: the task belongs to someone else and the queue never deletes it.
    virtual bool DeleteWhenFinished() { return false; }

protected:
    const std::string name;
    GUI::Widget* const owner;
    std::string doneKey;
};
