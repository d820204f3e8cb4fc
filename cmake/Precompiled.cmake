# Precompiled headers for the targets with many translation units. Most of a translation unit's
# compile time here is spent parsing the same standard and Boost headers (the variant behind every
# message and game variable alone takes over a second per file in the sanitizer build), so the
# engine, the game and the two test executables each parse them once: a cold sanitizer build takes
# about 40 % less time. Off by default: the precompiled header holds the checkout's absolute paths,
# so the compiler cache no longer serves a clone at another path (a warm clone compiled everything).
option(QD_PCH "Precompile the common standard, Boost and GoogleTest headers of the large targets" OFF)

if(QD_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without the timestamp in the precompiled header the compiler cache can reuse the objects
    # compiled against it (the build scripts set the matching ccache sloppiness).
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

# qd_precompile(<target> <header>): <header> (one of cmake/pch/) is precompiled for the target's
# C++ sources and included ahead of each.
function(qd_precompile target header)
    if(QD_PCH)
        target_precompile_headers(${target} PRIVATE
            "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
    endif()
endfunction()
