// One executable holds every fuzz target: it runs the target it was started as. Each target's
// libFuzzer entry points are compiled under names of their own (fuzz/CMakeLists.txt), and
// bin/<target>_fuzz is a link to this executable: linking some ninety executables against the
// engine and the game cost more than compiling their targets.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Every target's input function, and its initialisation where it has one (a weak reference: null
// when the target defines none).
#define QD_FUZZ_TARGET(name)                                                                     \
    extern "C" int qd_fuzz_input_##name(const std::uint8_t* data, std::size_t size);           \
    extern "C" __attribute__((weak)) int qd_fuzz_init_##name(int* argc, char*** argv);
#include "FuzzTargets.inc"
#undef QD_FUZZ_TARGET

namespace {

struct FuzzTarget
{
    const char* name;
    int (*input)(const std::uint8_t*, std::size_t);
    int (*init)(int*, char***);
};

const FuzzTarget kTargets[] = {
#define QD_FUZZ_TARGET(name) {#name, qd_fuzz_input_##name, qd_fuzz_init_##name},
#include "FuzzTargets.inc"
#undef QD_FUZZ_TARGET
};

const FuzzTarget* chosen = nullptr;

// "png" for ".../bin/png_fuzz".
std::string targetName(const char* program)
{
    std::string name = program;
    name = name.substr(name.find_last_of('/') + 1);
    const std::string suffix = "_fuzz";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string name = targetName((*argv)[0]);
    for (const FuzzTarget& target : kTargets)
        if (name == target.name)
            chosen = &target;
    if (!chosen) {
        std::fprintf(stderr, "qd_fuzz: no fuzz target \"%s\": start one of the <target>_fuzz links beside it\n",
                     name.c_str());
        std::exit(2);
    }
    return chosen->init ? chosen->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return chosen->input(data, size);
}
