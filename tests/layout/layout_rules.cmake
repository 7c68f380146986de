# Each rule: a room, then the include prefixes it may not use.
set(LAYOUT_RULES
    "base|engine/|game/|platform/"
    "platform|engine/|game/"
    "engine/foundation|engine/(events|window|director|scenegraph|rendering)/|game/|platform/"
    "engine/events|game/"
    "engine/window|game/"
    "engine/director|game/"
    "engine/scenegraph|game/"
    "engine/rendering|game/"
    "game/app|game/(arena|modes|traps|ui|round|frontend)/"
    "game/arena|game/(modes|traps|ui|round|frontend)/"
    "game/modes|game/(traps|ui|round|frontend)/"
    "game/traps|game/(ui|round|frontend)/"
    "game/ui|game/(arena|modes|traps|round|frontend)/"
    "game/round|game/frontend/")
