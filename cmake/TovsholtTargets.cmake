# tv_register_library(NAME): lists a library of the game in the global property
# TOVSHOLT_LIBRARIES, the one list the fuzz build (fuzz/) builds from.
function(tv_register_library name)
    set_property(GLOBAL APPEND PROPERTY TOVSHOLT_LIBRARIES ${name})
endfunction()

# tv_library(NAME DEPS...): a static library of every .cpp in the current folder,
# registered (tv_register_library). Sources are globbed so that adding a file
# needs no CMakeLists edit.
function(tv_library name)
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
    if(NOT _sources)
        set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        if(NOT EXISTS ${_stub})
            file(WRITE ${_stub} "// ${name} has no sources yet\n")
        endif()
        set(_sources ${_stub})
    endif()
    add_library(${name} STATIC ${_sources})
    # Headers are included by their folder path: #include "engine/foundation/Ref.h".
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    tv_register_library(${name})
endfunction()

# tv_test_environment(OUT): the test properties of every test's environment:
# its data folder; in the AddressSanitizer build also the leak check's options:
# the suppressions, which hold only the GL driver's own leak, and no
# interception of __tls_get_addr. That interception takes a dynamic TLS block
# starting 16 bytes into a page for one with a size header in front, which
# glibc no longer writes: the range it reads is garbage, and the leak check
# at exit dies scanning it ("LeakSanitizer has encountered a fatal error")
# whenever the block of the GL driver's LLVM library lands there. Without it
# the blocks still count: the loader allocates them, and the leak check holds
# what the loader allocates reachable with all it points to
# (tests/cmake/DynamicTlsLeakCheck.cpp). In the ThreadSanitizer build: the
# suppressions, which hold only the GL driver's and the audio library's own
# reports, and the software rasteriser without threads of its own, whose
# workers' reports all lie inside the driver. The sanitizer clears the shadow
# of a block of 64 KiB or more by mapping it afresh, a flush of every core's
# TLB; the rasteriser allocates such blocks for every draw, so that flush took
# most of a GL test's time. Up to 16 MiB the shadow is zero-filled instead
# (no check changes).
function(tv_test_environment out)
    set(_environment ENVIRONMENT "TOVSHOLT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
    if(TOVSHOLT_SANITIZE STREQUAL "address")
        list(APPEND _environment ENVIRONMENT_MODIFICATION
            "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan_suppressions.txt:intercept_tls_get_addr=0")
    elseif(TOVSHOLT_SANITIZE STREQUAL "thread")
        list(APPEND _environment ENVIRONMENT_MODIFICATION
            "TSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/tsan_suppressions.txt:clear_shadow_mmap_threshold=16777216"
            "LP_NUM_THREADS=set:0")
    endif()
    set(${out} ${_environment} PARENT_SCOPE)
endfunction()

# tv_tests(NAME LIBS...): one test executable per test folder.
# *_test.cpp files need no GL; *_gltest.cpp files run with a hidden GL window
# and carry the CTest label "gl".
function(tv_tests name)
    tv_test_environment(_environment)
    file(GLOB _plain CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    file(GLOB _gl CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_gltest.cpp)
    if(_plain)
        add_executable(${name}_tests ${_plain})
        target_link_libraries(${name}_tests PRIVATE ${ARGN} tv_test_support GTest::gmock GTest::gtest_main)
        gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES ${_environment})
    endif()
    if(_gl)
        add_executable(${name}_gltests ${_gl})
        target_link_libraries(${name}_gltests PRIVATE ${ARGN} tv_test_support_gl GTest::gmock)
        gtest_discover_tests(${name}_gltests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS gl ${_environment})
    endif()
endfunction()
