// One executable holds every benchmark: started through bin/<name>_bench, a link to it, it runs the
// benchmarks of that file only (their names are gathered from the sources by bench/CMakeLists.txt);
// started as qd_bench, all of them. Two dozen separate executables had each been linked against the
// engine and the game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int qdPathBenchSmoke(const char* cellsFile);

namespace {

struct BenchFile
{
    const char* name;
    const char* filter;
};

const BenchFile kFiles[] = {
#define QD_BENCH_FILE(name, filter) {#name, filter},
#include "BenchFiles.inc"
#undef QD_BENCH_FILE
};

// "showcase_bench" for ".../bin/showcase_bench".
std::string programName(const char* program)
{
    const std::string path = program;
    return path.substr(path.find_last_of('/') + 1);
}

const BenchFile* fileStartedAs(const std::string& name)
{
    for (const BenchFile& file : kFiles)
        if (name == file.name)
            return &file;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string name = programName(argv[0]);
    if (name == "path_bench" && (argc == 2 || argc == 3) && std::strcmp(argv[1], "--smoke") == 0)
        return qdPathBenchSmoke(argc == 3 ? argv[2] : nullptr);
    const BenchFile* file = fileStartedAs(name);
    if (!file && name != "qd_bench") {
        std::fprintf(stderr, "qd_bench: no benchmarks \"%s\": start one of the <name>_bench links beside it\n",
                     name.c_str());
        return 2;
    }
    // The file's own filter goes first: a filter given on the command line narrows it further only
    // by replacing it, as the separate executables took it.
    std::string filter = file ? std::string("--benchmark_filter=") + file->filter : std::string();
    std::vector<char*> args(argv, argv + argc);
    if (file)
        args.insert(args.begin() + 1, filter.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
