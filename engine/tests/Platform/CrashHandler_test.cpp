// The crash report, run for real in forked children: a fault and an uncaught exception each leave
// the "FATAL ERROR" entry in the log and one private report file, and the child still dies.
#include "Platform/CrashHandler.h"

#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(CrashHandler, KindTexts)
{
    char stack[16];
    const void* sp = stack;
    struct Case {
        int signal;
        int code;
        const void* fault;
        const char* kind;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, reinterpret_cast<const void*>(0x10), "Access violation!"},
        // Just below the stack pointer; an address, not a pointer into the array.
        {SIGSEGV, SEGV_ACCERR, reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(stack) - 4096),
         "Stack overflow!"},
        {SIGBUS, BUS_ADRERR, nullptr, "In page error!"},
        {SIGFPE, FPE_INTDIV, nullptr, "Divide by zero!"},
        {SIGFPE, FPE_FLTDIV, nullptr, "Unhandled exception!"},
        {SIGILL, ILL_ILLOPC, nullptr, "Unhandled exception!"},
        {SIGABRT, 0, nullptr, "Unhandled exception!"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Platform::crashKindText(c.signal, c.code, c.fault, sp), c.kind) << c.signal;
}

namespace {

struct CrashRun
{
    std::unique_ptr<filetest::TempFolder> folder;  // the log and the reports, removed with the run
    int status = 0;
    std::string log;
    std::vector<fs::path> reports;
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs crash() in a child with the handler installed and the targets in a fresh folder.
template <class Crash>
CrashRun crashInChild(Crash crash)
{
    CrashRun run;
    run.folder = std::make_unique<filetest::TempFolder>("qd-crash");
    const fs::path& folder = run.folder->path();
    const fs::path log = folder / "log.htm";
    std::ofstream(log) << "<Title>Log File</Title>";
    // A deep folder: the report's path is never cut to a fixed length.
    const fs::path reports = folder / std::string(200, 'd') / std::string(200, 'e') / "CRASHDUMP";
    fs::create_directories(reports.parent_path());

    const pid_t child = ::fork();
    if (child == 0) {
        Platform::setCrashReportTargets(log.string(), reports.string());
        Platform::installCrashHandler();
        crash();
        ::_exit(0);
    }
    ::waitpid(child, &run.status, 0);
    run.log = readAll(log);
    if (fs::exists(reports))
        for (const auto& entry : fs::directory_iterator(reports))
            run.reports.push_back(entry.path());
    return run;
}

void throwUncaught()
{
    throw std::runtime_error("nobody catches this");
}

void expectReport(const CrashRun& run, int signal, const char* kind)
{
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "the child survived its crash";
    EXPECT_EQ(WTERMSIG(run.status), signal);
    EXPECT_NE(run.log.find(std::string("Color = Red Face = Verdana>FATAL ERROR : </B></Font>"
                                       "<Font Size = 1 Color = Black Face = Verdana>")
                           + kind + "</Font><BR>"),
              std::string::npos)
        << run.log;
    std::size_t at = 0;
    for (const char* line : {">Exception information<", ">Exception adress : ", ">Exception flags : ",
                             ">Exception code : " }) {
        at = run.log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
    ASSERT_EQ(run.reports.size(), 1u);
    const fs::path& report = run.reports.front();
    const std::string name = report.filename().string();
    EXPECT_EQ(name.rfind("v1.0-", 0), 0u) << name;
    EXPECT_EQ(report.extension(), ".txt");
    EXPECT_EQ(fs::status(report).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = readAll(report);
    EXPECT_NE(text.find(std::string("Kind: ") + kind), std::string::npos);
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
    EXPECT_NE(text.find("Memory map:\n"), std::string::npos);
}

} // namespace

TEST(CrashHandler, FaultWritesLogEntryAndPrivateReport)
{
    const CrashRun run = crashInChild([] {
        // A real fault on a page nobody may touch (a null pointer would be caught by the sanitizer).
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    });
    expectReport(run, SIGSEGV, "Access violation!");
}

TEST(CrashHandler, UncaughtExceptionIsReportedOnce)
{
    // The test framework would catch an exception thrown in the test body; a noexcept frame cannot.
    const CrashRun run = crashInChild([]() noexcept { throwUncaught(); });
    expectReport(run, SIGABRT, "Unhandled exception!");
}
