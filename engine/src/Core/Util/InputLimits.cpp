/*
 * Accepts a number that lies within its bounds, both ends included, and logs any other through one
 * template shared by the int and float checks.
 */
#include "Core/Util/InputLimits.h"

#include "Core/Util/Log.h"

#include <cmath>
#include <sstream>

namespace Core {

namespace {

template <class T>
void logOutOfRange(const std::string& what, T value, T low, T high)
{
    std::ostringstream text;
    // Keeps digit grouping and decimal commas of the global locale out of the line: 70000 stays
    // "70000".
    text.imbue(std::locale::classic());
    text << what << " " << value << " is out of range (" << low << ".." << high << "); ignored.";
    logError(text.str());
}

} // namespace

bool checkRange(const std::string& what, int value, int low, int high)
{
    if (value >= low && value <= high)
        return true;
    logOutOfRange(what, value, low, high);
    return false;
}

bool checkRange(const std::string& what, float value, float low, float high)
{
    if (std::isfinite(value) && value >= low && value <= high)
        return true;
    logOutOfRange(what, value, low, high);
    return false;
}

} // namespace Core
