#pragma once
// The crash report: a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or std::terminate
// writes a "FATAL ERROR" entry into the log and a text report (signal, addresses, backtrace, memory
// map) into the report folder, then the process ends with the signal as before. The handler runs
// on a stack of its own, so a stack overflow is reported too, and uses only async-signal-safe
// calls: every path is prepared beforehand, files are opened with open() and written with write().
// It opens no link and shows no box.
#include <string>

namespace Platform {

// Installs the handlers for the calling (main) thread's crashes and for the whole process's
// signals. Reports go nowhere until setCrashReportTargets has been called.
void installCrashHandler();

// Where the next crash is reported. logPath: the HTML log ("" for none). reportFolder: made when
// the crash happens (mode 0700), the report itself is private to the user (0600). The report's name
// is version + "-YYYYMMDD-HHMMSS-" + process id + "-" + thread id + ".txt", local time.
void setCrashReportTargets(const std::string& logPath, const std::string& reportFolder,
                           const std::string& version = "v1.0");

// Appends the stamped error line "TITLE : text" to the log named by setCrashReportTargets (nothing
// before that), with open() and write() only: safe in a signal handler, and on a thread that cannot
// wait for the log's lock (the thread holding it may never give it back).
void writeLogErrorLineSafely(const char* title, const char* text);

// The kind text of a crash: "Access violation!", "In page error!", "Divide by zero!",
// "Stack overflow!" or "Unhandled exception!". A segmentation fault close to the stack pointer is
// a stack overflow.
const char* crashKindText(int signal, int code, const void* faultAddress, const void* stackPointer);

} // namespace Platform
