#include "Core/App/MessageManagerImpl.h"

#include <mutex>

namespace Core {

namespace {

const std::string kPostPrefix = "post:";

bool isPosted(const Message& message)
{
    return message.getPublisher().compare(0, kPostPrefix.size(), kPostPrefix) == 0;
}

// Built during static initialisation, like the rest of the engine's singletons.
[[maybe_unused]] MessageManagerImpl& theManager = MessageManagerImpl::instance();

// The queues' own lock: the main loop looks at the queue without the Lua lock, while a loader
// thread's script may put messages or empty the queue with a stack change. Held only for the
// queue operation itself, never while calling out.
std::mutex& queueLock()
{
    static std::mutex lock;
    return lock;
}

using Guard = std::lock_guard<std::mutex>;

} // namespace

MessageManagerImpl& MessageManagerImpl::instance()
{
    static MessageManagerImpl manager;
    return manager;
}

MessageManagerImpl::Queues& MessageManagerImpl::queues()
{
    static Queues theQueues;
    return theQueues;
}

void MessageManagerImpl::putMessage(const Message& message)
{
    Guard guard(queueLock());
    if (isPosted(message))
        queues().deferred.push_back(message);
    else {
        queues().immediate.push_back(message);
        ++queues().entered;
    }
}

bool MessageManagerImpl::hasMessages()
{
    Guard guard(queueLock());
    return !queues().immediate.empty();
}

Message MessageManagerImpl::popMessage()
{
    Guard guard(queueLock());
    auto& immediate = queues().immediate;
    if (immediate.empty())
        return Message();
    Message front = std::move(immediate.front());
    immediate.pop_front();
    ++queues().left;
    return front;
}

std::uint64_t MessageManagerImpl::immediateMark()
{
    Guard guard(queueLock());
    return queues().entered;
}

bool MessageManagerImpl::popMessageBefore(std::uint64_t mark, Message& message)
{
    Guard guard(queueLock());
    Queues& all = queues();
    if (all.immediate.empty() || all.left >= mark)
        return false;
    message = std::move(all.immediate.front());
    all.immediate.pop_front();
    ++all.left;
    return true;
}

void MessageManagerImpl::clearImmediate()
{
    Guard guard(queueLock());
    queues().left += queues().immediate.size();
    queues().immediate.clear();
}

void MessageManagerImpl::ClearAll()
{
    Guard guard(queueLock());
    queues().left += queues().immediate.size();
    queues().immediate.clear();
    queues().deferred.clear();
}

// A message still carrying the prefix after one is removed stays deferred (one frame per prefix),
// so that it is delivered eventually instead of waiting in the deferred queue for ever.
void MessageManagerImpl::flushPosted()
{
    Guard guard(queueLock());
    std::deque<Message> waiting;
    waiting.swap(queues().deferred);
    for (Message& message : waiting) {
        message.setPublisher(message.getPublisher().substr(kPostPrefix.size()));
        if (isPosted(message))
            queues().deferred.push_back(std::move(message));
        else {
            queues().immediate.push_back(std::move(message));
            ++queues().entered;
        }
    }
}

std::size_t MessageManagerImpl::immediateCount()
{
    Guard guard(queueLock());
    return queues().immediate.size();
}

std::size_t MessageManagerImpl::deferredCount()
{
    Guard guard(queueLock());
    return queues().deferred.size();
}

} // namespace Core
