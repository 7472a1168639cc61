# How everything is compiled and linked.

set(ORVIX_SANITIZE "" CACHE STRING "Sanitizers to build with, as given to -fsanitize")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# No fused multiply-add: a battle must come out the same in every build.
add_compile_options(-ffp-contract=off)
add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Werror)
# g++ 12 reports overlaps that do not exist inside optimised std::string code.
add_compile_options(-Wno-restrict)
add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

if(ORVIX_SANITIZE)
    set(CMAKE_CXX_FLAGS_DEBUG "-g1")  # Line tables are all that a sanitizer's report needs.
    # Compressed, they take a third of the room, and the reports still read them.
    add_compile_options(-gz)
    add_link_options(-gz)
    add_compile_options(-fsanitize=${ORVIX_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # The dynamic-type check trebles the size of the objects and finds nothing that the address sanitizer misses.
    add_compile_options(-fno-sanitize=vptr)
    add_link_options(-fsanitize=${ORVIX_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Without this setting ccache refuses every source that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        "${CCACHE}")
    add_compile_options(-fpch-preprocess)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
# A sanitizer's instrumented copy of the game is several hundred megabytes: linked into every test program, the copies
# filled many gigabytes. There the libraries are shared objects instead, each linked once.
if(ORVIX_SANITIZE)
    set(shared_by_default ON)
else()
    set(shared_by_default OFF)
endif()
option(ORVIX_SHARED_LIBRARIES "Build the project's libraries as shared objects" ${shared_by_default})
# Everything is compiled alike, so that the programs can use the libraries' precompiled headers. A shared object that
# only registers what it holds, and of which no symbol is used, must still be loaded.
if(ORVIX_SHARED_LIBRARIES)
    add_compile_options(-fPIC)
else()
    add_link_options(LINKER:--as-needed)
endif()
