# Precompiled headers: the standard library headers nearly every source includes, and the test
# and benchmark frameworks, parsed once per kind of target instead of once per source.
#
#   roomclear_precompile(<target> CODE|TEST|BENCH)
#
# CODE is the game's libraries and executables, TEST the test programs, BENCH the benchmarks.
# Each kind has one owner that compiles the header: the engine library for CODE (every layer
# above it shares its compile flags), and a small object library for TEST and BENCH, which adds
# the framework's own flags. Every other target of the kind reuses the owner's header, so the
# flags of the two must match: they do, as every target takes the same global options (warnings,
# sanitizers, optimisation). A mismatch is refused loudly (-Winvalid-pch under -Werror), never
# a silent slow build.
#
# Only system headers go in: a source still includes what it uses, and a project header's edit
# does not rebuild everything. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (to
# check that every source includes what it needs).
include_guard(GLOBAL)

set(ROOMCLEAR_PCH_STD
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdlib> <functional> <memory>
    <string> <string_view> <type_traits> <unordered_map> <utility> <vector>)

function(roomclear_pch_owner owner framework header)
    if(TARGET ${owner})
        return()
    endif()
    set(stub ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
    if(NOT EXISTS ${stub})
        file(WRITE ${stub} "// The owner of a precompiled header compiles nothing of its own.\n")
    endif()
    add_library(${owner} OBJECT ${stub})
    target_compile_options(${owner} PRIVATE ${ROOMCLEAR_WARNINGS})
    # The engine's usage flags (its definitions and system include folders) reach every target
    # that reuses this header, so the header is compiled with them too.
    target_link_libraries(${owner} PRIVATE roomclear_engine ${framework})
    target_precompile_headers(${owner} PRIVATE ${ROOMCLEAR_PCH_STD} ${header})
endfunction()

function(roomclear_precompile target kind)
    # The optimised build goes without: at -O3 the headers change what GCC 12 inlines, and it
    # then reports a false overflow in std::string's concatenation; the benchmarks are measured
    # on the build as it always was, and the checked build is the one built on every change.
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
        return()
    endif()
    if(kind STREQUAL "CODE")
        if(target STREQUAL "roomclear_engine")
            target_precompile_headers(${target} PRIVATE ${ROOMCLEAR_PCH_STD})
        else()
            target_precompile_headers(${target} REUSE_FROM roomclear_engine)
        endif()
    elseif(kind STREQUAL "TEST")
        roomclear_pch_owner(roomclear_pch_test GTest::gtest <gtest/gtest.h>)
        target_precompile_headers(${target} REUSE_FROM roomclear_pch_test)
    elseif(kind STREQUAL "BENCH")
        roomclear_pch_owner(roomclear_pch_bench benchmark::benchmark <benchmark/benchmark.h>)
        target_precompile_headers(${target} REUSE_FROM roomclear_pch_bench)
    else()
        message(FATAL_ERROR "roomclear_precompile: kind ${kind} is none of CODE, TEST, BENCH")
    endif()
endfunction()
