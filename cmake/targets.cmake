# Shorthands for the project's own targets. Sources are found by folder, so a new file needs no edit here.

# The .cpp files below the given folders.
function(orvix_find_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The folders directly below the current one.
function(orvix_find_folders result)
    file(GLOB entries CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *)
    list(FILTER entries EXCLUDE REGEX "\\.")
    set(${result} ${entries} PARENT_SCOPE)
endfunction()

# A library that is linked whole, since components and reset hooks register themselves from their own files.
# Link against `name`; set compile options and dependencies on `name`_objects. With ORVIX_SHARED_LIBRARIES it is a
# shared object, which every program loads, instead of objects that every program holds a copy of.
function(orvix_add_library name)
    add_library(${name}_objects OBJECT ${ARGN})
    if(ORVIX_SHARED_LIBRARIES)
        # Linked directly, an object library gives its objects; through the shared object, only its requirements.
        add_library(${name} SHARED)
        target_link_libraries(${name} PUBLIC ${name}_objects)
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${name}_objects
            "$<FILTER:$<TARGET_OBJECTS:${name}_objects>,EXCLUDE,\\.gch$>")
    endif()
endfunction()

# A precompiled header takes as long to make as a source, and a hundred megabytes in a sanitizer's build, where CI
# builds three trees: it pays only where several sources share it, and there only where hundreds do.
if(ORVIX_SANITIZE)
    set(ORVIX_PCH_LEAST_SOURCES 100)
else()
    set(ORVIX_PCH_LEAST_SOURCES 4)
endif()

# orvix_precompile_headers(target sources headers...): the headers precompiled for the target, if it has enough sources.
function(orvix_precompile_headers target sources)
    list(LENGTH sources count)
    if(count GREATER_EQUAL ORVIX_PCH_LEAST_SOURCES)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

set(ORVIX_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <list> <map>
    <memory> <mutex> <optional> <set> <span> <stdexcept> <string> <string_view> <thread> <unordered_map>
    <unordered_set> <utility> <variant> <vector> <fmt/format.h>)
