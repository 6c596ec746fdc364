# Writes OUTPUT, the names of Linux's key codes as HEADER (the kernel's
# linux/input-event-codes.h) defines them, as a C++ list of string literals,
# in sorted order, for formats/key_codes.cpp to include.
#
# A key code is a KEY_ or BTN_ name defined as a number or as another key
# code's name (KEY_SCREENLOCK is KEY_COFFEE). The three names of the
# range's bounds, KEY_MAX, KEY_CNT and KEY_MIN_INTERESTING, name no key, and
# ir-keytable refuses them in a keymap.
#
#   cmake -DHEADER=/usr/include/linux/input-event-codes.h -DOUTPUT=names.inc -P key_code_names.cmake
#
# It runs on the machine that builds, whatever the program is built for, so
# that a build for Windows takes its key codes from the same header.
file(STRINGS "${HEADER}" lines REGEX "^#define[ \t]+(KEY|BTN)_[A-Za-z0-9_]+[ \t]")
set(names)
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#define[ \t]+((KEY|BTN)_[A-Za-z0-9_]+)[ \t]+([^ \t]+)")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_3}")
    if(value MATCHES "^(0[xX][0-9a-fA-F]+|[0-9]+|(KEY|BTN)_[A-Za-z0-9_]+)$"
       AND NOT name MATCHES "^KEY_(MAX|CNT|MIN_INTERESTING)$")
        list(APPEND names "${name}")
    endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(LENGTH names count)
if(count LESS 400)
    message(FATAL_ERROR "${HEADER} defines only ${count} key codes: is it the kernel's input-event-codes.h?")
endif()
set(text "// Made by formats/key_code_names.cmake from ${HEADER}: do not edit.\n")
foreach(name IN LISTS names)
    string(APPEND text "\"${name}\",\n")
endforeach()
# Written only when changed, so that what includes it is not built again for
# nothing.
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
