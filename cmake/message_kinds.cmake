# Writes a descriptor class for each row of the message table. They are written out, not left to a macro, so that
# tools/weave can give each of them replacement slots of its own.
function(orvix_write_message_kinds folder)
    set(messages "${PROJECT_SOURCE_DIR}/src/server_client/messages")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${messages}/message_table.inc" "${messages}/message_kind.in")
    file(STRINGS "${messages}/message_table.inc" rows REGEX "^MESSAGE_KIND")
    file(READ "${messages}/message_kind.in" pattern)

    set(text "#pragma once\n\n#include \"server_client/messages/message.h\"\n\nnamespace Drovik {\n\n")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "^[^,]+, *[0-9]+, *([^,]+),.*" "\\1" name "${row}")
        string(CONFIGURE "${pattern}" class @ONLY)
        string(APPEND text "${class}\n")
    endforeach()
    file(CONFIGURE OUTPUT "${folder}/server_client/message_kinds/message_kinds.h" CONTENT "${text}}\n")
endfunction()
