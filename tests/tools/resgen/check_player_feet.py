"""Reads the generated sprite sheets with plistlib and Pillow and checks that a player on a platform
stands on it: in every frame either character shows on the ground (standing, landing, punching,
stunned, still while invisible, walking and goo-walking), the lowest painted row, hung from the
sprite's anchor at the sprite's scale, lands within a point of the bottom of his body. The anchor,
the scales and the body's sizes, full and shrunk by the mini card, are read from the player's
sources, so the check follows the game.
Usage: check_player_feet.py <Resources folder> <source root>. Exit status 1 with every problem listed."""
import re
import sys

from check_colours import Sources
from check_frame_states import sheet_frames

# How far, in points, the feet may stand off the body's bottom.
TOLERANCE = 1.0
CHARACTERS = ["willy", "najib"]
# The frames of a player on the ground; the invisible card's frames serve both characters.
GROUND_FRAME = re.compile(r"TVL_(willy|najib)_(idle|land|punch|stunned|walk|goowalk|invisible)_[a-z0-9]+\.png")
# Moves each character must show, so the check cannot pass on frames it did not find.
REQUIRED_MOVES = ["idle", "walk"]
# A pixel is painted from this alpha on.
MIN_ALPHA = 32


def player_sizes(sources):
    """(what, anchor y, sprite scale, body height) for the player at full size and with the mini card."""
    anchor = sources.numbers("game/arena/player/gbxPlayer.cpp",
                             r"setAnchorPoint\(Vec2\(([\d.]+)f, ([\d.]+)f\)\)", 2)
    body = sources.numbers("game/arena/player/gbxPlayer.cpp", r"newBody->reset\(([\d.]+)f, ([\d.]+)f", 2)
    scale = sources.numbers("game/arena/player/gbxPlayer.h", r"float spriteScale = ([\d.]+)f;", 1)
    mini_scale = sources.numbers("game/arena/player/gbxPlayerCards.cpp",
                                 r"spriteScale = mini \? ([\d.]+)f : ([\d.]+)f;", 2)
    mini_half = sources.numbers("game/arena/player/gbxPlayerCards.cpp",
                                r"kHalfMiniBody\(([\d.]+)f, ([\d.]+)f\)", 2)
    if None in (anchor, body, scale, mini_scale, mini_half):
        return []
    return [("at full size", anchor[1], scale[0], body[1]),
            ("with the mini card", anchor[1], mini_scale[0], 2.0 * mini_half[1])]


def lowest_rows(resources):
    """{frame name: (rows of the frame below its lowest painted row, frame height)} of the ground frames."""
    rows = {}
    for name, image in sheet_frames(resources, "**", GROUND_FRAME.fullmatch).items():
        width, height = image.size
        alpha = image.getchannel("A")
        painted = [row for row in range(height) if any(alpha.getpixel((c, row)) >= MIN_ALPHA for c in range(width))]
        rows[name] = (height - (painted[-1] + 1) if painted else None, height)
    return rows


def check_feet(rows, sizes, problems):
    for name, (below, height) in sorted(rows.items()):
        if below is None:
            problems.append(f"{name}: paints nothing to stand on")
            continue
        misses = []
        for what, anchor_y, scale, body_height in sizes:
            # Points from the sprite's position (the body's centre) down to the feet and to the body's bottom.
            feet = (anchor_y * height - below) * scale
            off = body_height / 2.0 - feet
            if abs(off) > TOLERANCE:
                misses.append(f"{abs(off):.1f} points {'above' if off > 0 else 'below'} the body's bottom {what} "
                              f"(anchor {anchor_y:g}, scale {scale:g}, body {body_height:g})")
        if misses:
            problems.append(f"{name} ({height} rows, {below} clear below the feet): feet " + ", ".join(misses))


def main(resources, source_root):
    problems = []
    sizes = player_sizes(Sources(source_root, problems))
    rows = lowest_rows(resources)
    for character in CHARACTERS:
        for move in REQUIRED_MOVES:
            if not any(name.startswith(f"TVL_{character}_{move}_") for name in rows):
                problems.append(f"no {move} frames of {character} in the sheets")
    check_feet(rows, sizes, problems)
    for problem in problems:
        print(problem)
    print(f"{len(rows)} ground frames of the players checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
