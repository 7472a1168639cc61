# Builds game code through tools/weave, which gives it its replacement slots, reflection tables and adaptors.

option(ORVIX_SLOTS "Test a replacement slot in every operation of the game" ON)
# libclang's bindings belong to the system's own Python, which need not be the first on PATH.
find_program(ORVIX_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# That Python, set up to find the tool from any working directory.
set(ORVIX_WEAVE_PYTHON "${CMAKE_COMMAND}" -E env "PYTHONPATH=${PROJECT_SOURCE_DIR}/tools"
    "PYTHONPYCACHEPREFIX=${PROJECT_BINARY_DIR}/pycache" "${ORVIX_PYTHON}")

# orvix_add_woven_library(name ROOT folder FOLDERS folders... LINK library [ADAPTORS list] [EXTENDS woven library]
#                         [GENERATED folder])
#
# A library like those of orvix_add_library, of the headers and sources in FOLDERS below ROOT. Whoever links it
# includes the woven headers. Its generated files, and the list of its slots, are in woven/<name>/ of the build folder.
# The headers that configuring has written into GENERATED count as if they lay below ROOT.
function(orvix_add_woven_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ROOT;LINK;ADAPTORS;EXTENDS;GENERATED" "FOLDERS")
    set(output "${PROJECT_BINARY_DIR}/woven/${name}")

    set(patterns)
    foreach(folder IN LISTS arg_FOLDERS)
        list(APPEND patterns "${arg_ROOT}/${folder}/*.h" "${arg_ROOT}/${folder}/*.cpp")
    endforeach()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${arg_ROOT}" ${patterns})
    # The platform gets bindings from its headers, but no woven copies.
    list(FILTER files EXCLUDE REGEX "^platform/(backends/|drawing/|reflection/|script/|.*\\.cpp$)")
    list(TRANSFORM files PREPEND "${arg_ROOT}/" OUTPUT_VARIABLE inputs)
    if(arg_GENERATED)
        file(GLOB_RECURSE generated RELATIVE "${arg_GENERATED}" "${arg_GENERATED}/*.h")
        list(APPEND files ${generated})
        list(TRANSFORM generated PREPEND "${arg_GENERATED}/")
        list(APPEND inputs ${generated})
    endif()
    set(copies ${files})
    list(FILTER copies EXCLUDE REGEX "^platform/")
    list(TRANSFORM copies PREPEND "${output}/src/")

    set(tables ${files})
    list(FILTER tables INCLUDE REGEX "\\.h$")
    list(TRANSFORM tables REPLACE "/[^/]*$" "")
    list(TRANSFORM tables REPLACE "/" "_")
    list(APPEND tables adaptors)
    list(REMOVE_DUPLICATES tables)
    list(TRANSFORM tables REPLACE "(.+)" "${output}/bindings/\\1.cpp")

    _orvix_add_weave_command()
    _orvix_add_tables()

    list(FILTER copies INCLUDE REGEX "\\.cpp$")
    orvix_add_library(${name} ${copies})
    add_dependencies(${name}_objects ${name}_weave)
    target_include_directories(${name}_objects BEFORE PUBLIC "${output}/src")
    target_link_libraries(${name}_objects PUBLIC ${arg_LINK})
    orvix_precompile_headers(${name}_objects "${copies}" ${ORVIX_COMMON_HEADERS})
    if(ORVIX_SLOTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # gcc's inliner counts an empty slot's test, a compare and a call on the cold path, as several instructions of
        # every operation: that much more room keeps a small operation inlined where it is without slots. Nor may it
        # split that call off an inline operation, since the part split off is local to the operation's comdat group,
        # and an operation that calls such a part is inlined nowhere else. Early inlining keeps its usual room: more
        # of it grows the library's templates, such as a hash table's find, past what is inlined later.
        target_compile_options(${name}_objects PRIVATE --param=max-inline-insns-auto=27 -fno-partial-inlining)
    endif()
    # The tables are linked last, so that an inline function's copy in them, built to compile fast, is the last choice.
    add_dependencies(${name} ${name}_tables)
    if(ORVIX_SHARED_LIBRARIES)
        target_link_libraries(${name} PRIVATE ${name}_tables)
    else()
        target_link_libraries(${name} INTERFACE ${arg_LINK} "$<FILTER:$<TARGET_OBJECTS:${name}_tables>,EXCLUDE,\\.gch$>")
    endif()
endfunction()

# One run for the whole tree. It leaves unchanged files untouched, so only what an edit affects is compiled again.
macro(_orvix_add_weave_command)
    list(JOIN files "\n" file_list)
    file(CONFIGURE OUTPUT "${output}/files.txt" CONTENT "${file_list}\n")
    file(GLOB tool CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/weave/*.py")

    # Relative paths keep the generated text, and so ccache's entries, the same wherever the project lies.
    file(RELATIVE_PATH root "${PROJECT_BINARY_DIR}" "${arg_ROOT}")
    set(options --root "${root}" --files woven/${name}/files.txt --output woven/${name})
    if(arg_ADAPTORS)
        list(APPEND options --adaptors "${root}/${arg_ADAPTORS}")
        list(APPEND inputs "${arg_ROOT}/${arg_ADAPTORS}")
    endif()
    if(arg_GENERATED)
        file(RELATIVE_PATH generated "${PROJECT_BINARY_DIR}" "${arg_GENERATED}")
        list(APPEND options --generated "${generated}")
    endif()
    if(arg_EXTENDS)
        list(APPEND options --extends woven/${arg_EXTENDS})
        list(APPEND inputs ${arg_EXTENDS}_weave "${PROJECT_BINARY_DIR}/woven/${arg_EXTENDS}/state.pickle")
    endif()
    if(NOT ORVIX_SLOTS)
        list(APPEND options --no-slots)
    endif()

    add_custom_command(OUTPUT "${output}/state.pickle" BYPRODUCTS ${copies} ${tables} "${output}/slots.txt"
        COMMAND ${ORVIX_WEAVE_PYTHON} -m weave ${options}
        DEPENDS ${inputs} ${tool} "${output}/files.txt"
        WORKING_DIRECTORY "${PROJECT_BINARY_DIR}" COMMENT "Weaving ${name}" VERBATIM)
    add_custom_target(${name}_weave DEPENDS "${output}/state.pickle")
endmacro()

# The reflection tables and adaptors, which reach private members and in which there is nothing to debug.
macro(_orvix_add_tables)
    add_library(${name}_tables OBJECT ${tables})
    add_dependencies(${name}_tables ${name}_weave)
    target_include_directories(${name}_tables BEFORE PRIVATE "${output}/src")
    target_link_libraries(${name}_tables PRIVATE ${arg_LINK})
    target_compile_options(${name}_tables PRIVATE -fno-access-control -w -g0 $<$<CONFIG:Release>:-O1>)
    # Without the sanitizers they compile fast. Not in shared objects, though, where an inline function is bound to the
    # first copy loaded, which may be the tables': linked into a program, theirs come last and are never chosen. The
    # thread sanitizer has to see every atomic operation.
    if(NOT ORVIX_SANITIZE MATCHES "thread" AND NOT ORVIX_SHARED_LIBRARIES)
        target_compile_options(${name}_tables PRIVATE -fno-sanitize=all)
    endif()
    orvix_precompile_headers(${name}_tables "${tables}" ${ORVIX_COMMON_HEADERS} <platform/reflection/generated.h>)
endmacro()
