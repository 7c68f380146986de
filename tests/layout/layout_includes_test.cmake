# Fails when a file includes a header from a room it may not use.
#   platform/            -> nothing of engine/ or game/
#   engine/foundation/   -> only engine/foundation/
#   engine/<other rooms> -> engine/, platform/ (never game/)
#   game/app             -> engine/, platform/, game/app (never arena, modes, traps, ui, frontend)
set(_rules
    "platform|engine/|game/"
    "engine/foundation|engine/(events|window|director|scenegraph|rendering)/|game/|platform/"
    "engine/events|game/"
    "engine/window|game/"
    "engine/director|game/"
    "engine/scenegraph|game/"
    "engine/rendering|game/"
    "game/app|game/(arena|modes|traps|ui|frontend)/")
set(_failures "")
foreach(_rule ${_rules})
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
