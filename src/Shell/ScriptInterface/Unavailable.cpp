#include "Shell/ScriptInterface/Unavailable.h"

#include <mutex>
#include <set>

#include "Core/Util/Log.h"

void logOnce(const std::string& text)
{
    static std::mutex lock;
    static std::set<std::string> written;
    std::lock_guard<std::mutex> guard(lock);
    if (written.insert(text).second)
        Core::Log::instance().write(text, "Blue");
}

void reportUnavailable(const std::string& operation)
{
    logOnce(operation + ": not available yet; the call does nothing");
}
