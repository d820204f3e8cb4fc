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

void logOnce(const std::string& text)
{
    WrittenOnce& written = writtenOnce();
    std::lock_guard<std::mutex> guard(written.lock);
    if (written.texts.insert(text).second)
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
