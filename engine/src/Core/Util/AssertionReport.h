#pragma once
// The report of data that is not as the code expects (a missing dialogue tree, an unknown purchase):
// logged in red and shown in a box, and the program goes on. Reports made while an exception
// unwinds the stack are dropped. Each distinct report shows its box once per run; with boxes off
// (QD_NO_MESSAGE_BOXES, headless runs) only the log line remains.
#include <string>

// caption + ": " + message + "\n\n" + file + ", line " + line.
std::string assertionReportText(const std::string& caption, const std::string& message, const char* file,
                                int line);

void ReportAssertionFailure(const std::string& caption, const std::string& message, const char* file, int line);
