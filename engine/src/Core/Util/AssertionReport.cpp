/*
 * Builds the report text once and hands it to the log first and the message box second.
 */
#include "Core/Util/AssertionReport.h"

#include "Core/Util/Log.h"
#include "Platform/MessageBox.h"

#include <exception>

std::string assertionReportText(const std::string& caption, const std::string& message, const char* file, int line)
{
    return caption + ": " + message + "\n\n" + (file ? file : "") + ", line " + std::to_string(line);
}

void ReportAssertionFailure(const std::string& caption, const std::string& message, const char* file, int line)
{
    if (std::uncaught_exceptions() > 0)
        return;
    try {
        const std::string text = assertionReportText(caption, message, file, line);
        Core::Log::instance().write(text, "Red");
        Platform::showAssertionBox(caption, text);
    } catch (const std::exception&) {
        // A report never throws: without memory for the text there is nothing to show.
    }
}
