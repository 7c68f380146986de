# Fails when a file includes a header from a room it may not use (the README's
# layout table). Run with -DROOT=<tree>.
#   base/                -> nothing of engine/, game/ or platform/
#   platform/            -> base/, nothing of engine/ or game/
#   engine/foundation/   -> only engine/foundation/ and base/
#   engine/<other rooms> -> engine/, platform/ (never game/)
#   game/app             -> engine, platform
#   game/arena           -> game/app and below
#   game/modes           -> game/arena and below
#   game/traps           -> game/modes and below (the rail manager is a manager)
#   game/ui              -> game/app and below
#   game/round           -> game/modes, game/traps, game/ui and below
#   game/frontend        -> everything
include(${CMAKE_CURRENT_LIST_DIR}/layout_rules.cmake)
set(_failures "")
foreach(_rule ${LAYOUT_RULES})
    string(REPLACE "|" ";" _parts "${_rule}")
    list(GET _parts 0 _room)
    list(REMOVE_AT _parts 0)
    string(REPLACE ";" "|" _forbidden "${_parts}")
    file(GLOB_RECURSE _files ${ROOT}/${_room}/*.h ${ROOT}/${_room}/*.cpp)
    foreach(_file ${_files})
        file(STRINGS ${_file} _includes REGEX "^#include \"")
        foreach(_line ${_includes})
            if(_line MATCHES "^#include \"(${_forbidden})")
                file(RELATIVE_PATH _rel ${ROOT} ${_file})
                string(APPEND _failures "  ${_rel}: ${_line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(_failures)
    message(FATAL_ERROR "Includes across the layout's rooms:\n${_failures}")
endif()
