# Builds fuzz/ as an external project with clang and registers a short run of each target as a
# test. A short run replays the seeds and tries a fixed number of mutations with a fixed seed,
# so it is the same run every time; docs/fuzzing.md gives the command for a long one.
find_program(ROOMCLEAR_CLANGXX NAMES clang++ clang++-14)
find_program(ROOMCLEAR_CLANG NAMES clang clang-14)
if(NOT ROOMCLEAR_CLANGXX OR NOT ROOMCLEAR_CLANG)
    message(FATAL_ERROR "The fuzz targets need clang and libclang-rt-14-dev (scripts/debian-packages.txt); "
                        "configure with -DROOMCLEAR_FUZZ=OFF to leave them out")
endif()

cmake_host_system_information(RESULT ROOMCLEAR_CORES QUERY NUMBER_OF_LOGICAL_CORES)
set(ROOMCLEAR_FUZZ_JOBS ${ROOMCLEAR_CORES} CACHE STRING "Parallel jobs for building the fuzz targets")
set(ROOMCLEAR_FUZZ_RUNS 3000 CACHE STRING "Mutations each fuzz target tries in the test suite")

set(ROOMCLEAR_FUZZ_DIR ${PROJECT_BINARY_DIR}/fuzz)
include(ExternalProject)
ExternalProject_Add(roomclear_fuzz
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/fuzz
    BINARY_DIR ${ROOMCLEAR_FUZZ_DIR}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${ROOMCLEAR_CLANGXX} -DCMAKE_C_COMPILER=${ROOMCLEAR_CLANG}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${ROOMCLEAR_FUZZ_DIR} --parallel ${ROOMCLEAR_FUZZ_JOBS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)

# target: its seed folders (searched recursively). The first folder given to libFuzzer is where
# it keeps what it finds, so that is a scratch folder in the build tree, never the sources.
set(ROOMCLEAR_FUZZ_SEEDS_fuzz_assets ${PROJECT_SOURCE_DIR}/assets)
set(ROOMCLEAR_FUZZ_SEEDS_fuzz_input_script ${PROJECT_SOURCE_DIR}/assets/scripts)
set(ROOMCLEAR_FUZZ_SEEDS_fuzz_options ${PROJECT_SOURCE_DIR}/fuzz/seeds/options)
foreach(name fuzz_assets fuzz_input_script fuzz_options)
    set(corpus ${ROOMCLEAR_FUZZ_DIR}/corpus/${name})
    set(crashes ${ROOMCLEAR_FUZZ_DIR}/crashes/${name}/)
    add_test(NAME ${name}
             COMMAND ${ROOMCLEAR_FUZZ_DIR}/${name} -runs=${ROOMCLEAR_FUZZ_RUNS} -seed=1 -print_final_stats=1
                     -artifact_prefix=${crashes} ${corpus} ${ROOMCLEAR_FUZZ_SEEDS_${name}})
    # Voice lines a fuzzed prefab names stand in as placeholder tones: nothing is synthesized or cached.
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 COST 20 FIXTURES_REQUIRED ${name}_corpus ENVIRONMENT "ROOMCLEAR_SPEECH=off")
    # Each run starts from the seeds alone, so the suite runs the same inputs every time.
    add_test(NAME ${name}_corpus COMMAND sh -c "rm -rf '${corpus}' && mkdir -p '${corpus}' '${crashes}'")
    set_tests_properties(${name}_corpus PROPERTIES FIXTURES_SETUP ${name}_corpus)
endforeach()
