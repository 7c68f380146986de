"""Reads the generated sprite sheets with plistlib and Pillow and checks that a player on the ground
reads against the wall of every arena: in every ground frame of either character (those of the feet
check) the figure's outline, its painted pixels with a clear or out-of-frame neighbour, which meet
the wall, keeps 1.5:1 (WCAG contrast) and the legs' outline, which shows where he stands, 3:1. The
legs are what lies below the figure's widest row, the body's bottom. A translucent pixel counts as
drawn over the wall. The walls are each arena's backdrop, the layer its background puts furthest
back, every row of it bare and under the arena's washes (haze, mist, glow and overlays) at their
strongest, at the opacity the background gives them, one at a time and all together; the
backgrounds' sources name the layers and their opacities.
Usage: check_player_legs.py <Resources folder> <source root>. Exit status 1 with every problem listed."""
import pathlib
import re
import sys

from check_colours import over
from check_frame_states import contrast, sheet_frames
from check_player_feet import CHARACTERS, GROUND_FRAME, MIN_ALPHA, REQUIRED_MOVES

MIN_FIGURE_CONTRAST = 1.5
MIN_LEGS_CONTRAST = 3.0
ARENAS = {
    "arena one": "game/arena/background/dzBackgroundArenaOne.cpp",
    "arena two": "game/arena/background/dzBackgroundArenaTwo.cpp",
    "arena three": "game/arena/background/dzBackgroundArenaThree.cpp",
}
BACKDROP = re.compile(r'addLayer\("([^"]+)",[^;]*kSkyZ')
WASH = re.compile(r'(?:(\w+) = )?add(?:Looping)?Layer\("([^"]*(?:haze|overlay|glow|mist)[^"]*)"')


def strongest(image, opacity):
    """The wash's most opaque pixel, drawn at the opacity (0 to 255)."""
    pixel = max(image.getdata(), key=lambda p: p[3])
    return pixel[:3], round(pixel[3] * opacity / 255)


def washes(text):
    """[(frame, opacity)] of the background's washes: a layer kept in a variable may be given an
    opacity, a number or a constant of the file."""
    found = []
    for variable, name in WASH.findall(text):
        opacity = "255"
        if variable:
            given = re.search(rf"\b{variable}->setOpacity\((\w+)\)", text)
            opacity = given.group(1) if given else opacity
        if not opacity.isdigit():
            constant = re.search(rf"\b{opacity} = (\d+);", text)
            opacity = constant.group(1) if constant else None
        found.append((name, None if opacity is None else int(opacity)))
    return found


def arena_walls(resources, source_root, problems):
    """{arena: the colours its wall shows behind a player}."""
    layers = {}
    for arena, path in ARENAS.items():
        text = (pathlib.Path(source_root) / path).read_text(encoding="utf-8")
        backdrop = BACKDROP.search(text)
        if not backdrop:
            problems.append(f"{path}: no layer at the sky's depth; the check cannot find {arena}'s wall")
            continue
        found = washes(text)
        for name, opacity in found:
            if opacity is None:
                problems.append(f"{path}: the opacity of {name} cannot be read")
        layers[arena] = (backdrop.group(1), [(name, opacity or 255) for name, opacity in found])
    wanted = {name for backdrop, washed in layers.values() for name in [backdrop, *(n for n, _ in washed)]}
    frames = sheet_frames(resources, "backgrounds", lambda name: name in wanted)
    walls = {}
    for arena, (backdrop, washed) in layers.items():
        missing = [name for name in [backdrop, *(n for n, _ in washed)] if name not in frames]
        if missing:
            problems.append(f"{arena}: {', '.join(missing)} missing from the background sheets")
            continue
        bare = {p[:3] for _, p in frames[backdrop].getcolors(1 << 20) if p[3] == 255}
        tints = [strongest(frames[name], opacity) for name, opacity in washed]
        colours = set(bare)
        for ground in bare:
            stacked = ground
            for tint, alpha in tints:
                colours.add(over(tint, alpha, ground))
                stacked = over(tint, alpha, stacked)
            colours.add(stacked)
        walls[f"{arena} ({backdrop})"] = colours
    return walls


def outline(image):
    """[(x, y, pixel)] of the painted pixels with a clear or out-of-frame neighbour."""
    w, h = image.size
    pixels = image.load()

    def clear(x, y):
        return not (0 <= x < w and 0 <= y < h) or pixels[x, y][3] < MIN_ALPHA

    return [(x, y, pixels[x, y]) for y in range(h) for x in range(w)
            if not clear(x, y) and any(clear(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]


def legs_top(image):
    """The first row below the figure's widest painted row (its lowest, if several are as wide)."""
    alpha = image.getchannel("A")
    widths = [sum(1 for x in range(image.width) if alpha.getpixel((x, y)) >= MIN_ALPHA) for y in range(image.height)]
    return max(range(image.height), key=lambda y: (widths[y], y)) + 1


def weakest(pixel, colours):
    """(contrast, wall colour) of the pixel, drawn over the wall, where it stands out least."""
    return min((contrast(over(pixel[:3], pixel[3], c), c), c) for c in colours)


def check_frame(name, image, walls, weakest_on, problems):
    edge = outline(image)
    if not edge:
        problems.append(f"{name}: paints nothing")
        return
    top = legs_top(image)
    if not any(y >= top for _, y, _ in edge):
        problems.append(f"{name}: no legs below the body's bottom (row {top - 1})")
    for wall in walls:
        for part, need, pixels in [("legs'", MIN_LEGS_CONTRAST, [p for p in edge if p[1] >= top]),
                                   ("figure's", MIN_FIGURE_CONTRAST, [p for p in edge if p[1] < top])]:
            short = [(weakest_on(wall, pixel), x, y, pixel) for x, y, pixel in pixels
                     if weakest_on(wall, pixel)[0] < need]
            if not short:
                continue
            (ratio, ground), x, y, pixel = min(short)
            alpha = "" if pixel[3] == 255 else f" at alpha {pixel[3]}"
            problems.append(f"{name}: {part} outline {ratio:.2f}:1 against {wall} {ground} at pixel ({x}, {y}) "
                            f"{pixel[:3]}{alpha}, under {need:g}:1 ({len(short)} outline pixels short)")


def main(resources, source_root):
    problems = []
    walls = arena_walls(resources, source_root, problems)
    frames = sheet_frames(resources, "ingame", GROUND_FRAME.fullmatch)
    for character in CHARACTERS:
        for move in REQUIRED_MOVES:
            if not any(name.startswith(f"TVL_{character}_{move}_") for name in frames):
                problems.append(f"no {move} frames of {character} in the sheets")
    seen = {}

    def weakest_on(wall, pixel):
        if (wall, pixel) not in seen:
            seen[wall, pixel] = weakest(pixel, walls[wall])
        return seen[wall, pixel]

    for name, image in sorted(frames.items()):
        check_frame(name, image, walls, weakest_on, problems)
    for problem in problems:
        print(problem)
    print(f"{len(frames)} ground frames of the players checked against {len(walls)} walls, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
