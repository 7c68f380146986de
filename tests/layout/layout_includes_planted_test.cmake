# The check itself: on a scratch tree at SCRATCH, every room with one planted
# upward include fails and names each planted file; the same tree with only
# allowed includes passes.
set(_check ${CMAKE_CURRENT_LIST_DIR}/layout_includes_test.cmake)
# room|an include it may not use|an include it may use
set(_cases
    "base|platform/Clock.h|base/LogText.h"
    "platform|engine/foundation/Ref.h|platform/Clock.h"
    "engine/foundation|engine/scenegraph/Node.h|engine/foundation/Ref.h"
    "engine/scenegraph|game/app/dzGameSetup.h|platform/Clock.h"
    "engine/rendering|game/arena/x.h|engine/foundation/Ref.h"
    "game/app|game/arena/entities/dzEntityWorld.h|engine/foundation/Ref.h"
    "game/arena|game/modes/cards/dzCardManager.h|game/app/dzGameSetup.h"
    "game/arena|game/ui/dzMenuItem.h|platform/Clock.h"
    "game/modes|game/traps/dzRailManager.h|game/arena/player/gbxPlayer.h"
    "game/modes|game/round/dzGameScene.h|game/modes/dzBaseManager.h"
    "game/traps|game/round/dzGameScene.h|game/modes/dzBaseManager.h"
    "game/ui|game/arena/hud/dzHUDCounter.h|game/app/dzGameSetup.h"
    "game/round|game/frontend/dzMenuPause.h|game/ui/dzMenuScene.h")

function(plant tree with_forbidden)
    file(REMOVE_RECURSE ${tree})
    set(_index 0)
    foreach(_case ${_cases})
        string(REPLACE "|" ";" _parts "${_case}")
        list(GET _parts 0 _room)
        list(GET _parts 1 _forbidden)
        list(GET _parts 2 _allowed)
        set(_body "#include \"${_allowed}\"\n")
        if(with_forbidden)
            string(APPEND _body "#include \"${_forbidden}\"\n")
        endif()
        file(WRITE ${tree}/${_room}/planted${_index}.cpp "${_body}")
        math(EXPR _index "${_index} + 1")
    endforeach()
    # The front end may use every room.
    file(WRITE ${tree}/game/frontend/top.cpp "#include \"game/round/dzGameScene.h\"\n")
endfunction()

plant(${SCRATCH}/clean FALSE)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH}/clean -P ${_check}
    RESULT_VARIABLE _clean_result OUTPUT_VARIABLE _clean_out ERROR_VARIABLE _clean_out)
if(NOT _clean_result EQUAL 0)
    message(FATAL_ERROR "A tree of allowed includes fails the check:\n${_clean_out}")
endif()

plant(${SCRATCH}/planted TRUE)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH}/planted -P ${_check}
    RESULT_VARIABLE _planted_result OUTPUT_VARIABLE _planted_out ERROR_VARIABLE _planted_out)
if(_planted_result EQUAL 0)
    message(FATAL_ERROR "Planted upward includes pass the check")
endif()
set(_index 0)
foreach(_case ${_cases})
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _room)
    list(GET _parts 1 _forbidden)
    if(NOT _planted_out MATCHES "${_room}/planted${_index}.cpp: #include \"${_forbidden}\"")
        message(FATAL_ERROR "The check misses ${_room}/planted${_index}.cpp including ${_forbidden}:\n${_planted_out}")
    endif()
    math(EXPR _index "${_index} + 1")
endforeach()
if(_planted_out MATCHES "top.cpp")
    message(FATAL_ERROR "The check refuses the front end's include:\n${_planted_out}")
endif()
