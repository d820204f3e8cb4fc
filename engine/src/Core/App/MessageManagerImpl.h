#pragma once
// The global message queues. put messages are delivered by the screen, which empties the immediate
// queue at fixed points of every frame. A message whose publisher begins with "post:" waits in the
// deferred queue until the end of the frame and then reaches the immediate queue without the prefix,
// so it is delivered in the next frame. Any thread may put and look; the queues have a lock of their
// own that is held for nothing else.
#include "Core/App/Message.h"

#include <cstdint>
#include <deque>

namespace Core {

class MessageManagerImpl
{
public:
    // The one manager, for the script interface; every operation is static.
    static MessageManagerImpl& instance();

    static void putMessage(const Message& message);
    static bool hasMessages();
    // Takes the front of the immediate queue; an empty queue gives an empty message.
    static Message popMessage();
    // A mark of the immediate queue's present end, and the front taken only while it entered the
    // queue before that mark: a delivery pass takes what was queued when it began, and leaves what
    // its handlers put to the next pass (a handler answering every message with one more would
    // otherwise hold the pass for ever). False, with nothing taken, when no such message is left.
    static std::uint64_t immediateMark();
    static bool popMessageBefore(std::uint64_t mark, Message& message);
    static void clearImmediate();
    static void ClearAll();
    // End of frame: deferred messages lose one "post:" and move on, in the order they were put.
    // A publisher with the prefix written twice waits one frame more per prefix.
    static void flushPosted();

    static std::size_t immediateCount();
    static std::size_t deferredCount();

private:
    struct Queues
    {
        std::deque<Message> immediate;
        std::deque<Message> deferred;
        // Messages that ever entered the immediate queue and that ever left it: the front's
        // place in the order of entry is "left".
        std::uint64_t entered = 0;
        std::uint64_t left = 0;
    };
    static Queues& queues();
};

} // namespace Core
