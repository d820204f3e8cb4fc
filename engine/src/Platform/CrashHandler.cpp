/*
 * Turns a fatal signal or a call of std::terminate into a log entry and a report file, then ends
 * the process by a signal's default action. Ordinary code prepares the paths and the time offset
 * and publishes them through one atomic pointer; while that pointer is null a crash is not
 * reported and the process just ends. Both entry points pass through report, and they share a flag
 * so that a fault during reporting does not start another report. The crash path builds its text
 * in fixed buffers and uses plain file descriptors, because the crash may have struck inside the
 * allocator.
 */
#include "Platform/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace Platform {

namespace {

// Everything the handler needs, made before any crash. Replaced targets are never freed: a
// handler running on another thread may still read them.
struct Targets
{
    std::string logPath;
    std::string reportFolder;
    std::string version;
    long utcOffset = 0; // seconds east of UTC when the targets were set
    // Room for the report's full path, whatever the folder's length, made before any crash.
    std::unique_ptr<char[]> reportPath;
    // Bytes in reportPath, the terminating null included.
    std::size_t reportPathRoom = 0;
};

// Null until the first setCrashReportTargets. The object is filled before it is stored, so a
// handler sees one complete set, old or new.
std::atomic<const Targets*> targets {nullptr};
// Set at the first crash and never cleared: a crash inside the report itself goes straight to
// endWith.
volatile std::sig_atomic_t reporting = 0;
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// --- Text without allocation: a fixed buffer and append operations ---------------------------------

struct Text
{
    // Not null-terminated; only the first size bytes count. Text past 512 bytes is dropped.
    char data[512];
    std::size_t size = 0;

    void add(const char* text)
    {
        while (*text && size < sizeof data)
            data[size++] = *text++;
    }
    void add(const std::string& text) { add(text.c_str()); }
    // Digits come out lowest first, so they are collected and then copied backwards. Zeros pad up
    // to minDigits: 7 with minDigits 2 gives "07". The do loop runs at least once, so 0 still
    // prints a digit.
    void addUnsigned(unsigned long value, int minDigits = 1, unsigned base = 10)
    {
        char digits[32];
        int count = 0;
        do {
            const unsigned digit = value % base;
            digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
            value /= base;
        } while (value != 0 && count < 32);
        while (count < minDigits && count < 32)
            digits[count++] = '0';
        while (count > 0 && size < sizeof data)
            data[size++] = digits[--count];
    }
    void addPointer(const void* pointer)
    {
        addUnsigned(reinterpret_cast<std::uintptr_t>(pointer), 2 * sizeof(void*), 16);
    }
    void writeTo(int fd) const
    {
        // write may take only part of the data, so each pass goes on from what is done; an error
        // or a zero count gives up on the rest.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = ::write(fd, data + done, size - done);
            if (written <= 0)
                return;
            done += static_cast<std::size_t>(written);
        }
    }
};

// Local date and time by arithmetic (localtime is not async-signal-safe).
struct CivilTime
{
    long year, month, day, hour, minute, second;
};

// Worked example: now 0 with utcOffset 3600 gives day 0 and second 3600, which comes out as 1
// January 1970, 01:00:00.
CivilTime civilTime(std::time_t now, long utcOffset)
{
    const long long local = static_cast<long long>(now) + utcOffset;
    long long days = local / 86400;
    long long seconds = local % 86400;
    // Division truncates toward zero, so a moment before 1970 leaves a negative remainder: local
    // -1 gives day 0, second -1, corrected here to day -1, second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Days since 1970-01-01 to a Gregorian date.
    days += 719468;
    // The shift above makes day 0 the first of March of year 0, which puts the leap day at the end
    // of each counted year. An era is 400 years, or 146097 days; subtracting 146096 first makes
    // negative days round down.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. For 1 January 1970 the shifted day is
    // 719468, so era is 4, dayOfEra 135080, yearOfEra 369 and dayOfYear 306.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and each five-month stretch from there has 153 days. Day 306
    // gives index 10, which is January.
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    CivilTime t {};
    t.day = static_cast<long>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = static_cast<long>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year: 369 + 1600 + 1 is 1970.
    t.year = static_cast<long>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<long>(seconds / 3600);
    t.minute = static_cast<long>(seconds / 60 % 60);
    t.second = static_cast<long>(seconds % 60);
    return t;
}

// --- The log entry: the same HTML as the log's own error and plain lines ----------------------------

const char* const kBlackFont = "<Font Size = 1 Color = Black Face = Verdana>";

// The stamped error line of the log: "<date - time> TITLE : text", as the log's own error lines.
void addErrorLine(Text& line, const CivilTime& t, const char* title, const char* text)
{
    line.add("<B><Font Size = 1 Color = DarkGreen Face = Verdana><");
    line.addUnsigned(t.day, 2);
    line.add(".");
    line.addUnsigned(t.month, 2);
    line.add(".");
    line.addUnsigned(t.year, 4);
    line.add(" - ");
    line.addUnsigned(t.hour, 2);
    line.add(":");
    line.addUnsigned(t.minute, 2);
    line.add(":");
    line.addUnsigned(t.second, 2);
    line.add("> </Font></B><B><Font Size = 1 Color = Red Face = Verdana>");
    line.add(title);
    line.add(" : </B></Font>");
    line.add(kBlackFont);
    line.add(text);
    line.add("</Font><BR>");
}

void writeLogEntry(const Targets& where, const char* kind, const CivilTime& t, const void* address, int code,
                   int signal)
{
    if (where.logPath.empty())
        return;
    // Without O_CREAT a missing log is not made here, and O_APPEND puts the entry after whatever
    // the log already holds.
    const int fd = ::open(where.logPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    Text line;
    addErrorLine(line, t, "FATAL ERROR", kind);
    line.writeTo(fd);

    // A second buffer, because the error line and these details together can pass the 512 bytes of
    // one Text.
    Text plain;
    plain.add(kBlackFont);
    plain.add("Exception information</Font><BR>");
    plain.add(kBlackFont);
    plain.add("Exception adress : ");
    plain.addPointer(address);
    plain.add("</Font><BR>");
    plain.add(kBlackFont);
    plain.add("Exception flags : ");
    // A negative code prints as its unsigned 32-bit value: -6 appears as 4294967290.
    plain.addUnsigned(static_cast<unsigned>(code));
    plain.add("</Font><BR>");
    plain.add(kBlackFont);
    plain.add("Exception code : ");
    plain.addUnsigned(static_cast<unsigned>(signal));
    plain.add("</Font><BR>");
    plain.writeTo(fd);
    ::close(fd);
}

// --- The report file ---------------------------------------------------------------------------------

void copyFileInto(const char* path, int out)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    // Read in pieces until the end, since files under /proc do not report a usable size
    // beforehand.
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got <= 0)
            break;
        if (::write(out, buffer, static_cast<std::size_t>(got)) != got)
            break;
    }
    ::close(in);
}

// Names the file folder/version-YYYYMMDD-HHMMSS-process-thread.txt, so crashes of different
// processes in the same second get different files.
void writeReport(const Targets& where, const char* kind, const CivilTime& t, int signal, int code,
                 const void* address, const void* faultAddress)
{
    if (where.reportFolder.empty())
        return;
    ::mkdir(where.reportFolder.c_str(), 0700); // may exist already
    // Targets is const here, but the buffer behind the pointer stays writable.
    char* const name = where.reportPath.get();
    std::size_t at = 0;
    const auto put = [&](const char* text) {
        // Stops one byte short of the room, which leaves space for the null written after the last
        // put.
        while (*text && at + 1 < where.reportPathRoom)
            name[at++] = *text++;
    };
    Text number;
    put(where.reportFolder.c_str());
    put("/");
    put(where.version.c_str());
    put("-");
    number.addUnsigned(t.year, 4);
    number.addUnsigned(t.month, 2);
    number.addUnsigned(t.day, 2);
    number.add("-");
    number.addUnsigned(t.hour, 2);
    number.addUnsigned(t.minute, 2);
    number.addUnsigned(t.second, 2);
    number.add("-");
    number.addUnsigned(static_cast<unsigned long>(::getpid()));
    number.add("-");
    number.addUnsigned(static_cast<unsigned long>(::syscall(SYS_gettid)));
    number.add(".txt");
    number.data[number.size < sizeof number.data ? number.size : sizeof number.data - 1] = '\0';
    put(number.data);
    name[at] = '\0';

    // O_NOFOLLOW makes the open fail if the name is a symbolic link. The mode given here applies
    // only to a newly created file.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600); // an older file of that name keeps no wider mode
    Text head;
    head.add("Quillmere Dunmarrow crash report ");
    head.add(where.version);
    head.add("\nKind: ");
    head.add(kind);
    head.add("\nSignal: ");
    head.addUnsigned(static_cast<unsigned>(signal));
    head.add("\nSignal code: ");
    head.addUnsigned(static_cast<unsigned>(code));
    head.add("\nInstruction address: ");
    head.addPointer(address);
    head.add("\nFault address: ");
    head.addPointer(faultAddress);
    head.add("\n\nBacktrace:\n");
    // Written before the stack is walked: if the walk itself faults, the head is already in the
    // file.
    head.writeTo(fd);
    void* frames[64];
    // The calls below write straight to the descriptor; backtrace_symbols would allocate its
    // result.
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    Text maps;
    maps.add("\nMemory map:\n");
    maps.writeTo(fd);
    copyFileInto("/proc/self/maps", fd);
    ::close(fd);
}

void report(int signal, int code, const void* address, const void* faultAddress, const void* stackPointer)
{
    const Targets* where = targets.load();
    if (!where)
        return;
    const char* kind = crashKindText(signal, code, faultAddress, stackPointer);
    const CivilTime t = civilTime(std::time(nullptr), where->utcOffset);
    // Where no instruction address is known, the log shows the fault address instead.
    writeLogEntry(*where, kind, t, address ? address : faultAddress, code, signal);
    writeReport(*where, kind, t, signal, code, address, faultAddress);
}

const void* instructionPointer(const void* context)
{
    if (!context)
        return nullptr;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

// Null when the stack pointer is unknown; crashKindText then cannot tell a stack overflow and
// reports an access violation.
const void* stackPointerOf(const void* context)
{
    if (!context)
        return nullptr;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.sp);
#else
    (void)uc;
    return nullptr;
#endif
}

// Ends the process with the signal's own default action, so the exit status still tells a crash.
[[noreturn]] void endWith(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // A signal is blocked while its handler runs, so without this the raise would only leave it
    // pending. The _exit is reached only if raise returns; for SIGSEGV, 11, it gives status 139.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

extern "C" void onCrashSignal(int signal, siginfo_t* info, void* context)
{
    if (!reporting) {
        reporting = 1;
        report(signal, info ? info->si_code : 0, instructionPointer(context), info ? info->si_addr : nullptr,
               stackPointerOf(context));
    }
    endWith(signal);
}

// There is no signal or context here, so the zeros lead to "Unhandled exception!" and zero
// addresses. endWith restores the default action of SIGABRT first, so onCrashSignal does not run
// as well.
[[noreturn]] void onTerminate()
{
    if (!reporting) {
        reporting = 1;
        report(0, 0, nullptr, nullptr, nullptr);
    }
    endWith(SIGABRT);
}

} // namespace

const char* crashKindText(int signal, int code, const void* faultAddress, const void* stackPointer)
{
    switch (signal) {
    case SIGSEGV: {
        // A fault within a guard page's reach of the stack pointer is the stack running out.
        const auto fault = reinterpret_cast<std::uintptr_t>(faultAddress);
        const auto stack = reinterpret_cast<std::uintptr_t>(stackPointer);
        const std::uintptr_t reach = 64 * 1024;
        // Adding reach on either side avoids an unsigned subtraction that could wrap. With the
        // stack at 0x100000, a fault at 0xFFF00 counts as overflow and one at 0x80000 does not. A
        // null fault address is left as an access violation.
        if (stack != 0 && fault != 0 && fault + reach >= stack && fault <= stack + reach)
            return "Stack overflow!";
        return "Access violation!";
    }
    case SIGBUS:
        return "In page error!";
    case SIGFPE:
        return code == FPE_INTDIV ? "Divide by zero!" : "Unhandled exception!";
    default:
        return "Unhandled exception!";
    }
}

// Uses the same targets and fixed buffer as the crash entry, but leaves the reporting flag alone.
// Does nothing until a log path has been set.
void writeLogErrorLineSafely(const char* title, const char* text)
{
    const Targets* where = targets.load();
    if (!where || where->logPath.empty())
        return;
    const int fd = ::open(where->logPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    Text line;
    addErrorLine(line, civilTime(std::time(nullptr), where->utcOffset), title, text);
    line.writeTo(fd);
    ::close(fd);
}

// Allocates and reads the time zone, so it belongs in ordinary code, not in a signal handler.
void setCrashReportTargets(const std::string& logPath, const std::string& reportFolder, const std::string& version)
{
    auto* next = new Targets;
    next->logPath = logPath;
    next->reportFolder = reportFolder;
    next->version = version;
    // The 96 covers separators, stamp, two numbers of up to 20 digits, ".txt" and the null: 64
    // bytes with a four-digit year.
    next->reportPathRoom = reportFolder.size() + version.size() + 96;
    next->reportPath.reset(new char[next->reportPathRoom]);
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    next->utcOffset = local.tm_gmtoff;
    targets.store(next); // the old targets stay allocated on purpose
}

void installCrashHandler()
{
    // backtrace() loads its unwinder on first use, which allocates: do that now, not in the handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    // Static, so a repeated call reuses the block, which must outlive every handler run.
    static char* alternateStack = nullptr;
    const std::size_t stackSize = 256 * 1024;
    if (!alternateStack)
        alternateStack = static_cast<char*>(std::malloc(stackSize));
    // After a stack overflow the ordinary stack has no room for the handler. If the allocation
    // failed, the handlers are still installed and run on the ordinary stack.
    if (alternateStack) {
        stack_t stack = {};
        stack.ss_sp = alternateStack;
        stack.ss_size = stackSize;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action = {};
    action.sa_sigaction = onCrashSignal;
    // Other crash signals stay deliverable during the handler, so a different fault while
    // reporting enters onCrashSignal again and ends the process.
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(onTerminate);
}

} // namespace Platform
