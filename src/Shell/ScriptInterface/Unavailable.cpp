/*
 * Remembers texts already reported in one process-wide set, so repeated reports stay silent.
 */
#include "Shell/ScriptInterface/Unavailable.h"

#include <mutex>
#include <set>

#include "Core/Util/Log.h"

namespace {

struct WrittenOnce
{
    std::mutex lock;
    std::set<std::string> texts;
};

WrittenOnce& writtenOnce()
{
    static WrittenOnce written;
    return written;
}

} // namespace

// The insert both tests and records under one lock, so of two threads asking with the same key
// just one gets true.
bool firstTimeInProcess(const std::string& key)
{
    WrittenOnce& written = writtenOnce();
    std::lock_guard<std::mutex> guard(written.lock);
    return written.texts.insert(key).second;
}

// The lock is already released when the line is written.
void logOnce(const std::string& text)
{
    if (firstTimeInProcess(text))
        Core::Log::instance().write(text, "Blue");
}

void forgetLoggedOnce()
{
    WrittenOnce& written = writtenOnce();
    std::lock_guard<std::mutex> guard(written.lock);
    written.texts.clear();
}

void reportUnavailable(const std::string& operation)
{
    logOnce(operation + ": not available yet; the call does nothing");
}
