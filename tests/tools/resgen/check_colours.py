"""Reads the generated sprite sheets with plistlib and Pillow (independent of the generator) and
checks the colours a player reads:
- a frame whose name carries a colour word is mostly that colour, and pink is the balloons' alone;
- the pink and white balloons keep apart at the opacities they are drawn with, over every arena;
- every text can be read on what lies beneath it: a contrast ratio of at least 4.5:1 (relative
  luminance) between the text colour the game gives and the frame beneath, for every enabled
  button state, every board, the leaderboard rows and the HUD counters over each arena's backdrop.
Text colours are read from the game's sources, so a changed colour is checked as it is; every
colour the sources give a label or a sprite is found by scanning them (Color3B, Color4B and Color4F,
declared however initialised, constructed with decimal, hex or float literals, named, given as a
brace list or a tint action's numbers, or computed from variables) and must be known below
(COLOUR_USES): a text colour with the frames it stands on, a tint with what it tints and the contrast
it keeps, a computed colour with the colours it takes, or an effect no one reads.
Usage: check_colours.py <Resources folder> <source root>. Exit status 1 with every problem listed."""
import colorsys
import pathlib
import plistlib
import re
import sys
from collections import Counter

from PIL import Image

from check_frame_states import contrast, load_frames, parse_rect

MIN_CONTRAST = 4.5

# Colour word -> (hue ranges in degrees, saturation range, value range), HSV in 0-1.
COLOUR_RANGES = {
    "pink": ([(290, 350)], (0.35, 1.0), (0.6, 1.0)),
    "red": ([(0, 15), (345, 360)], (0.5, 1.0), (0.35, 1.0)),
    "orange": ([(16, 40)], (0.6, 1.0), (0.6, 1.0)),
    "yellow": ([(41, 65)], (0.5, 1.0), (0.7, 1.0)),
    "gold": ([(35, 55)], (0.5, 1.0), (0.55, 1.0)),
    "golden": ([(35, 55)], (0.5, 1.0), (0.55, 1.0)),
    "bronze": ([(15, 40)], (0.4, 1.0), (0.4, 0.8)),
    "green": ([(75, 165)], (0.4, 1.0), (0.3, 1.0)),
    "blue": ([(195, 255)], (0.4, 1.0), (0.3, 1.0)),
    "purple": ([(260, 300)], (0.3, 1.0), (0.25, 1.0)),
    "white": ([(0, 360)], (0.0, 0.1), (0.85, 1.0)),
    "silver": ([(0, 360)], (0.0, 0.15), (0.55, 0.9)),
    "black": ([(0, 360)], (0.0, 1.0), (0.0, 0.2)),
}

ARENA_BACKDROPS = ["TVL_arena_one_sky.png", "TVL_arena_two_sky.png", "TVL_level3_bg.png"]


def colour_words(name):
    return [w for w in re.split(r"[_.\d]+", name.lower()) if w in COLOUR_RANGES]


def in_range(rgb, word):
    hues, (s_lo, s_hi), (v_lo, v_hi) = COLOUR_RANGES[word]
    h, s, v = colorsys.rgb_to_hsv(*(c / 255.0 for c in rgb))
    return any(lo <= h * 360 <= hi for lo, hi in hues) and s_lo <= s <= s_hi and v_lo <= v <= v_hi


def dominant(image):
    """The commonest colour of the frame's visible pixels (alpha 128 and above), or None."""
    counts = Counter(p[:3] for p in image.getdata() if p[3] >= 128)
    return counts.most_common(1)[0][0] if counts else None


def over(colour, alpha, backdrop):
    return tuple(round(c * alpha / 255 + d * (255 - alpha) / 255) for c, d in zip(colour, backdrop))


class Sources:
    """Reads values out of the game's sources; a pattern that no longer matches is a problem."""

    def __init__(self, root, problems):
        self.root = pathlib.Path(root)
        self.problems = problems

    def numbers(self, path, pattern, count):
        text = (self.root / path).read_text(encoding="utf-8")
        match = re.search(pattern, text, re.S)
        if not match:
            self.problems.append(f"{path}: no match for {pattern}; the check cannot read it")
            return None
        values = [float(v) for v in match.groups()]
        assert len(values) == count, pattern
        return values

    def colour(self, path, pattern):
        values = self.numbers(path, pattern, 3)
        return tuple(int(v) for v in values) if values else None


def round_names(resources):
    """The frames a round can show: its own sheets, the arenas' backdrops and the director."""
    names = set()
    sheets = pathlib.Path(resources) / "spritesheets"
    for plist in [*sheets.glob("ingame/*.plist"), *sheets.glob("backgrounds/*.plist"), *sheets.glob("director/*.plist")]:
        with open(plist, "rb") as f:
            names.update(plistlib.load(f)["frames"])
    return names


def check_colour_words(frames, in_round, problems):
    checked = 0
    for name, image in sorted(frames.items()):
        words = colour_words(name)
        if not words:
            continue
        checked += 1
        colour = dominant(image)
        if colour is None:
            problems.append(f"{name}: names the colour {words[0]} but shows nothing")
        elif not any(in_range(colour, w) for w in words):
            problems.append(f"{name}: names {'/'.join(words)} but is mostly {colour}")
    # Pink tells the next balloon: nothing else in a round may look pink (cards come only in the
    # arcade, where no balloon is).
    for name in sorted(n for n in in_round if "_cards_" not in n):
        colour = dominant(frames[name])
        if colour is not None and in_range(colour, "pink") and "pink" not in colour_words(name):
            problems.append(f"{name}: looks pink ({colour}) like the next balloon")
    return checked


def check_balloons(frames, sources, problems):
    """The balloons as the game draws them while they wait: white and pink at their opacities
    (read from the balloon's source), the target opaque."""
    opacities = [sources.numbers("game/arena/pickups/dzBalloon.cpp", rf"{key} = (\d+);", 1)
                 for key in ["kSpawnedOpacity", "kPinkOpacity"]]
    if None in opacities:
        return
    white_opacity, pink_opacity = (int(o[0]) for o in opacities)
    for i in range(1, 9):
        pink = frames.get(f"TVL_challenge_balloon_pink_spawn_{i:02d}.png")
        white = frames.get(f"TVL_challenge_balloon_white_spawn_{i:02d}.png")
        target = frames.get(f"TVL_challenge_balloon_objective_{i:02d}.png")
        if pink is None or white is None or target is None:
            problems.append(f"balloon frame {i:02d}: missing")
            continue
        pink_colour, white_colour, target_colour = dominant(pink), dominant(white), dominant(target)
        for backdrop_name in ARENA_BACKDROPS:
            backdrop = frames[backdrop_name]
            behind = backdrop.getpixel((backdrop.width // 2, backdrop.height // 2))[:3]
            seen_pink = over(pink_colour, pink_opacity, behind)
            seen_white = over(white_colour, white_opacity, behind)
            if not in_range(seen_pink, "pink"):
                problems.append(f"pink balloon {i:02d} over {backdrop_name} looks {seen_pink}, not pink")
            for what, seen in [("white", seen_white), ("target", target_colour)]:
                if in_range(seen, "pink"):
                    problems.append(f"{what} balloon {i:02d} over {backdrop_name} looks pink: {seen}")
            if contrast(seen_pink, seen_white) < 1.5:
                problems.append(f"pink and white balloons {i:02d} over {backdrop_name} differ in brightness "
                                f"by {contrast(seen_pink, seen_white):.2f}:1 only")


def region_colours(image, cx, cy, half_w, half_h):
    """The colours covering at least a tenth of the box around (cx, cy) in image pixels."""
    box = image.crop((max(0, cx - half_w), max(0, cy - half_h), min(image.width, cx + half_w + 1),
                      min(image.height, cy + half_h + 1)))
    pixels = [p[:3] for p in box.getdata() if p[3] >= 128]
    counts = Counter(pixels)
    return [c for c, n in counts.items() if n * 10 >= len(pixels)]


def expect_readable(problems, what, text, frame_name, colours):
    for colour in colours:
        ratio = contrast(text, colour)
        if ratio < MIN_CONTRAST:
            problems.append(f"{what} {text} on {frame_name} ({colour}): {ratio:.2f}:1")


def check_contrast(frames, resources, sources, problems):
    button = sources.colour("game/ui/widgets/dzWidgetLook.h", r"kDzButtonTextColor \{ (\d+), (\d+), (\d+) \}")
    caption = sources.colour("game/frontend/dzBoardParts.cpp", r"kCaptionColor \{ (\d+), (\d+), (\d+) \}")
    row = sources.colour("game/frontend/dzMenuArcadeLeaderboards.cpp", r"kTextColor \{ (\d+), (\d+), (\d+) \}")
    own = sources.colour("game/frontend/dzMenuArcadeLeaderboards.cpp", r"kOwnColor \{ (\d+), (\d+), (\d+) \}")
    hud = sources.colour("game/arena/hud/dzHUDCounter.cpp",
                         r"label->setColor\(engine::Color3B\((\d+), (\d+), (\d+)\)\)")
    number = sources.colour("game/ui/widgets/dzNumberButton.cpp",
                            r"numberLabel = createNumberButtonLabel\([^;]*?Color3B\((\d+), (\d+), (\d+)\)")
    mode = sources.colour("game/ui/widgets/dzGameModeButton.cpp",
                          r"label->setColor\(engine::Color3B\((\d+), (\d+), (\d+)\)\)")
    offsets = {key: sources.numbers("game/ui/widgets/dzNumberButton.cpp",
                                    rf"{key}\(([-\d.]+)f, ([-\d.]+)f\)", 2)
               for key in ["kTextBeforeOffset", "kTextAfterOffset", "kNumberOffset", "kRetryNumberOffset"]}
    sign_title = sources.colour("game/frontend/dzMenuArcadeCardShuffle.cpp",
                                r"kSignTitleColour\((\d+), (\d+), (\d+)\)")
    # The signs' digits: light, and red once the machine is out of service.
    digit = sources.colour("game/frontend/dzMenuArcadeCardShuffle.cpp",
                           r"kSignNumberColour\((\d+), (\d+), (\d+)\)")
    out_of_service = sources.colour("game/frontend/dzMenuArcadeCardShuffle.cpp",
                                    r"kOutOfServiceColour\((\d+), (\d+), (\d+)\)")
    if None in [button, caption, row, own, hud, number, mode, sign_title, digit, out_of_service] \
            or None in offsets.values():
        return

    def at(image, offset):
        """Image pixel under a point given in points from the sprite's centre (y up)."""
        return round(image.width / 2 + offset[0]), round(image.height / 2 - offset[1])

    for state in ["normal", "selected", "pressed"]:
        # Labelled buttons: the caption in the middle.
        for base in ["big", "next", "prev", "buy", "campaign"] + (["continue"] if state != "selected" else []):
            name = f"TVL_menu_btn_{base}_{state}.png"
            if name not in frames:
                problems.append(f"missing button frame {name}")
                continue
            image = frames[name]
            colours = region_colours(image, image.width // 2, image.height // 2, image.width // 4, image.height // 5)
            expect_readable(problems, "caption", button, name, colours)
        # The number selector: light texts at its sides, the dark number in the middle.
        for base, number_offset in [("numberselector", "kNumberOffset"), ("numberselector_retry", "kRetryNumberOffset")]:
            name = f"TVL_menu_btn_{base}_{state}.png"
            if name not in frames:
                problems.append(f"missing button frame {name}")
                continue
            image = frames[name]
            for key in ["kTextBeforeOffset", "kTextAfterOffset"]:
                x, y = at(image, offsets[key])
                expect_readable(problems, "side text", button, name, region_colours(image, x, y, 12, 4))
            x, y = at(image, offsets[number_offset])
            expect_readable(problems, "number", number, name, region_colours(image, x, y, 4, 5))
    for state in ["normal", "pressed"]:
        name = f"TVL_menu_btn_gameselector_{state}.png"
        image = frames[name]
        colours = region_colours(image, image.width // 2, image.height // 2, image.width // 4, image.height // 5)
        expect_readable(problems, "mode caption", mode, name, colours)
    boards = [n for n in frames if n.startswith("TVL_menu_board_")]
    if not boards:
        problems.append("no board frames found")
    for name in boards:
        image = frames[name]
        expect_readable(problems, "board caption", caption, name, [dominant(image)])
    # The card machine's signs: the title over the top, the number's digits low in the middle
    # (points from the sign's lower left corner).
    for name in ["TVL_card_selector_sign_cost.png", "TVL_card_selector_sign_wallet.png"]:
        if name not in frames:
            problems.append(f"missing sign frame {name}")
            continue
        image = frames[name]
        expect_readable(problems, "sign title", sign_title, name,
                        region_colours(image, 40, image.height - 28, 24, 4))
        for what, colour in [("sign number", digit), ("out-of-service number", out_of_service)]:
            expect_readable(problems, what, colour, name, region_colours(image, 45, image.height - 11, 14, 4))
    # The hub's new-offer ribbon: its caption, in the buttons' colour, across the middle.
    ribbon = "TVL_menu_ribbon.png"
    if ribbon in frames:
        image = frames[ribbon]
        expect_readable(problems, "ribbon caption", button, ribbon,
                        region_colours(image, image.width // 2, image.height // 2, 30, 4))
    else:
        problems.append(f"missing frame {ribbon}")
    leaderboard = "TVL_menu_board_leaderboard_2.png"
    for what, colour in [("leaderboard row", row), ("own leaderboard row", own)]:
        expect_readable(problems, what, colour, leaderboard, [dominant(frames[leaderboard])])
    # The HUD counters sit over the backdrop anywhere along its height (every row counts) and over
    # what an arena's full-window layers show opaque in the band of the counters at its top.
    for name in ARENA_BACKDROPS:
        image = frames[name]
        colours = {image.getpixel((image.width // 2, y))[:3] for y in range(1, image.height - 1)}
        worst = min(colours, key=lambda c: contrast(hud, c))
        expect_readable(problems, "HUD counter", hud, name, [worst])
    for name, colours in hud_band_colours(resources).items():
        worst = min(colours, key=lambda c: contrast(hud, c))
        expect_readable(problems, "HUD counter", hud, name, [worst])


MIN_LARGE_CONTRAST = 3.0


def font_metrics(resources, font):
    """A bitmap font's line height and its characters: id -> (width, height, xoffset, yoffset,
    xadvance), read from its .fnt file."""
    text = (pathlib.Path(resources) / font).read_text(encoding="utf-8")
    line_height = int(re.search(r"lineHeight=(\d+)", text).group(1))
    chars = {}
    for m in re.finditer(r"char id=(\d+) .*?width=(\d+) height=(\d+) xoffset=(-?\d+) yoffset=(-?\d+) "
                         r"xadvance=(\d+)", text):
        chars[int(m.group(1))] = tuple(int(v) for v in m.groups()[1:])
    return line_height, chars


def ink_box(metrics, text):
    """The box the glyphs of a one-line text cover, in pixels from the top left of its line box:
    (left, top, right, bottom), right and bottom exclusive."""
    _, chars = metrics
    x, left, top, right, bottom = 0, None, None, None, None
    for c in text:
        width, height, xoffset, yoffset, xadvance = chars[ord(c)]
        if width and height:
            left = x + xoffset if left is None else min(left, x + xoffset)
            right = x + xoffset + width if right is None else max(right, x + xoffset + width)
            top = yoffset if top is None else min(top, yoffset)
            bottom = yoffset + height if bottom is None else max(bottom, yoffset + height)
        x += xadvance
    return left, top, right, bottom


def box_colours(image, left, top, right, bottom):
    """Every visible colour in the box (image pixels, right and bottom exclusive)."""
    box = image.crop((max(0, left), max(0, top), min(image.width, right), min(image.height, bottom)))
    return {p[:3] for p in box.getdata() if p[3] >= 128}


def shaded(colour, opacity):
    """A colour under black drawn at the opacity."""
    return tuple(round(c * (255 - opacity) / 255) for c in colour)


def check_shop_prices(frames, resources, sources, problems):
    """Both price colours read on every shop card where the price stands: the price tag's icon and
    the widest price (" 2.000") at the tag's place, over the card darkened by the shop's shade."""
    path = "game/frontend/dzMenuCard.cpp"
    colours = [sources.colour(path, rf"{key} \{{ (\d+), (\d+), (\d+) \}}") for key in ["kWhite", "kRed"]]
    tag = sources.numbers(path, r"counter->setPosition\(([-\d.]+)f, overlay->getContentSize\(\)\.height \* ([-\d.]+)f\)", 2)
    label_y = sources.numbers(path, r"counter->labelOffsetY = ([-\d.]+)f;", 1)
    shade = sources.numbers("game/frontend/dzMenuCard.h", r"kShadeOpacity = (\d+);", 1)
    if None in colours or None in [tag, label_y, shade]:
        return
    metrics = font_metrics(resources, "fonts/TVL_gobly.fnt")
    cards = sorted(n for n in frames if n.startswith("TVL_cards_menu_"))
    if len(cards) != 14:
        problems.append(f"{len(cards)} shop card frames found, not 14")
    icon = frames["TVL_menu_coin_icon_small.png"]
    for name in cards:
        card = frames[name]
        # The tag's origin in image pixels (y down); the icon is centred on it, the text starts
        # half an icon to its right and is centred on the tag's line plus the label's offset.
        x0 = tag[0]
        y0 = card.height - card.height * tag[1]
        line_top = y0 - label_y[0] - metrics[0] / 2
        left, top, right, bottom = ink_box(metrics, " 2.000")
        text_x = x0 + icon.width / 2
        under = box_colours(card, int(x0 - icon.width / 2), int(line_top + top), round(text_x + right),
                            round(line_top + bottom) + 1)
        under = {shaded(c, int(shade[0])) for c in under}
        for what, colour in zip(["affordable price", "price out of reach"], colours):
            worst = min(under, key=lambda c: contrast(colour, c))
            expect_readable(problems, what, colour, name, [worst])


def check_flip_card_digits(frames, resources, sources, problems):
    """The flip cards' digits read on the resting face, and no line of the face crosses them."""
    face = sources.colour("game/ui/widgets/dzFlipCard.cpp", r"kFaceColor \{ (\d+), (\d+), (\d+) \}")
    label_y = sources.numbers("game/ui/widgets/dzFlipCard.cpp", r"label->setPositionY\(([-\d.]+)f\);", 1)
    if face is None or label_y is None:
        return
    metrics = font_metrics(resources, "fonts/TVL_dorv.fnt")
    for name in ["TVL_menu_scorecard_big_01.png", "TVL_menu_scorecard_small_01.png"]:
        card = frames[name]
        for digit in "0123456789":
            left, top, right, bottom = ink_box(metrics, digit)
            width = right - left
            # Centred on the card, raised by the label's y.
            x = (card.width - width) / 2
            line_top = card.height / 2 - label_y[0] - metrics[0] / 2
            under = box_colours(card, int(x), int(line_top + top), round(x + width) + 1, round(line_top + bottom) + 1)
            if len(under) > 1:
                problems.append(f"digit {digit} on {name}: its place is crossed by a line ({sorted(under)})")
            expect_readable(problems, f"flip card digit {digit}", face, name, under)


def check_board_texts(frames, sources, problems):
    """Texts of the game's own colours on their boards: the dialog's question, the shop's wallet."""
    question = sources.colour("game/ui/widgets/dzDialog.cpp", r"kTextColor \{ (\d+), (\d+), (\d+) \}")
    wallet = sources.colour("game/frontend/dzShopWallet.cpp", r"label->setColor\(engine::Color3B\((\d+), (\d+), (\d+)\)\)")
    board = sources.colour("game/frontend/dzMenuShopDetails.cpp", r"kBodyColour \{ (\d+), (\d+), (\d+) \}")
    for what, colour, name in [("dialog question", question, "TVL_menu_board_dialog.png"),
                               ("shop wallet", wallet, "TVL_menu_board_shop_2.png"),
                               ("card page text", board, "TVL_menu_board_shop_2.png")]:
        if colour is None:
            continue
        if name not in frames:
            problems.append(f"missing board frame {name}")
            continue
        expect_readable(problems, what, colour, name, [dominant(frames[name])])


def check_switch_tracks(frames, problems):
    """Both switch tracks stand out from the settings board (3:1, a control's part)."""
    board = frames.get("TVL_mainmenu_settings.png")
    if board is None:
        problems.append("missing board frame TVL_mainmenu_settings.png")
        return
    ground = dominant(board)
    for name in ["TVL_menu_btn_switch_off_normal.png", "TVL_menu_btn_switch_on_normal.png"]:
        track = dominant(frames[name])
        if contrast(track, ground) < MIN_LARGE_CONTRAST:
            problems.append(f"switch track {track} of {name} on TVL_mainmenu_settings.png ({ground}): "
                            f"{contrast(track, ground):.2f}:1")


def check_start_text(frames, resources, sources, problems):
    """The arcade round's start text (white at its opacity, large) reads at 3:1 on what an arena
    shows where it stands: the backdrop, the opaque parts of the full-window layers and the lit
    platform tiles. Its black shadow, one point off and drawn at the same opacity, lies under most
    of each glyph, so a glyph shows over the shadowed ground."""
    path = "game/frontend/dzMenuArcadeCardShuffle.cpp"
    opacity = sources.numbers(path, r"kHintOpacity = (\d+);", 1)
    y = sources.numbers(path, r"hint->setPosition\(([-\d.]+)f, ([-\d.]+)f\);", 2)
    if opacity is None or y is None:
        return
    line_height, _ = font_metrics(resources, "fonts/TVL_eccentric_big.fnt")
    # The overlay is scaled 2 on the 640-point window, as are the 320-pixel backdrops: a point of the
    # overlay is a texture pixel, y up from the middle.
    top, bottom = round(160 - y[1] - line_height / 2), round(160 - y[1] + line_height / 2)
    white = (255, 255, 255)
    grounds = {}
    for name in ARENA_BACKDROPS:
        image = frames[name]
        grounds[name] = box_colours(image, 40, top, image.width - 40, bottom)
    for name, colours in layer_colours(resources, top, bottom).items():
        grounds[name] = colours
    for name in [n for n in frames if n.startswith("TVL_platform_") and n.endswith("_on.png")]:
        grounds[name] = {dominant(frames[name])}
    grounds.update(light_ray_grounds(frames, sources, grounds))
    for name, colours in grounds.items():
        for colour in colours:
            seen = over(white, int(opacity[0]), over((0, 0, 0), int(opacity[0]), colour))
            if contrast(seen, colour) < MIN_LARGE_CONTRAST:
                problems.append(f"start text at opacity {int(opacity[0])} on {name} ({colour}): "
                                f"{contrast(seen, colour):.2f}:1")
                break


# The arena backgrounds whose light rays fade in to full opacity over their backdrop.
RAY_BACKDROPS = {
    "game/arena/background/dzBackgroundArenaOne.cpp": "TVL_arena_one_sky.png",
    "game/arena/background/dzBackgroundArenaTwo.cpp": "TVL_arena_two_sky.png",
    "game/arena/background/dzBackgroundArenaThree.cpp": "TVL_level3_bg.png",
}


def light_ray_grounds(frames, sources, grounds):
    """Ray frame -> its colours drawn over its backdrop where the start text stands: the rays
    stand the height of the arena, so each of its colours may lie under the text."""
    found = {}
    for path, backdrop in RAY_BACKDROPS.items():
        text = (sources.root / path).read_text(encoding="utf-8")
        for name in sorted(set(re.findall(r'addLightRay\("([^"]+)"', text))):
            if name not in frames:
                sources.problems.append(f"{path}: light ray {name} is missing from the sheets")
                continue
            ray = Counter(p for p in frames[name].getdata() if p[3] > 0)
            found[name] = {over(p[:3], p[3], ground) for p, _ in ray.most_common(16)
                           for ground in grounds.get(backdrop, ())}
    return found


def layer_colours(resources, first_row, last_row):
    """Frame -> the opaque colours of every full-window layer of the arenas in the texture rows."""
    found = {}
    for plist_path in sorted((pathlib.Path(resources) / "spritesheets" / "backgrounds").glob("*.plist")):
        with open(plist_path, "rb") as f:
            sheet = plistlib.load(f)
        with Image.open(plist_path.parent / sheet["metadata"]["textureFileName"]) as atlas:
            atlas = atlas.convert("RGBA")
            for name, frame in sheet["frames"].items():
                if parse_rect(frame["sourceSize"]) != [569, 320]:
                    continue
                x, y, w, h = parse_rect(frame["frame"])
                _, top, _, _ = parse_rect(frame["sourceColorRect"])
                rows = [r - top for r in range(first_row, last_row + 1) if 0 <= r - top < h]
                colours = {p[:3] for r in rows for p in atlas.crop((x, y + r, x + w, y + r + 1)).getdata() if p[3] >= 128}
                if colours:
                    found[name] = colours
    return found


def hud_band_colours(resources):
    """Frame -> the opaque colours of every full-window layer of the arenas in the rows of the
    window's top that the HUD counters cover (texture rows 10 to 40 of 320)."""
    return layer_colours(resources, 10, 40)


MIN_GRAPHIC_CONTRAST = 3.0
TILE_STATES = ["normal", "selected", "pressed", "disabled", "disabled_selected"]


def check_campaign_icons(frames, sources, problems):
    """A challenge's kind icon, drawn at its opacity where the campaign tile places it, stands 3:1
    from the tile beneath it in every state of the tile: the icon's commonest seen colour against
    the tile's commonest colour under the icon, seen through the black socket the game lays under it."""
    path = "game/ui/widgets/dzChallengeButton.cpp"
    opacity = sources.numbers(path, r"kIconOpacity = (\d+);", 1)
    place = sources.numbers(path, r"kIconPosition\(([-\d.]+)f, ([-\d.]+)f\)", 2)
    socket = sources.numbers(path, r"kSocketOpacity = (\d+);", 1)
    if opacity is None or place is None or socket is None:
        return
    icons = sorted(n for n in frames if n.startswith("TVL_levelselect_icon_"))
    if not icons:
        problems.append("no campaign icon frames found")
    for state in TILE_STATES:
        tile_name = f"TVL_menu_btn_campaign_{state}.png"
        if tile_name not in frames:
            problems.append(f"missing tile frame {tile_name}")
            continue
        tile = frames[tile_name]
        for name in icons:
            icon = frames[name]
            # The icon's centre in the tile's pixels (the button's points, y up, are the tile's).
            left = round(float(place[0]) - icon.width / 2)
            top = round(tile.height - float(place[1]) - icon.height / 2)
            seen, under = Counter(), Counter()
            for y in range(icon.height):
                for x in range(icon.width):
                    r, g, b, a = icon.getpixel((x, y))
                    tx, ty = left + x, top + y
                    if a < 128 or not (0 <= tx < tile.width and 0 <= ty < tile.height):
                        continue
                    ground = over((0, 0, 0), int(socket[0]), tile.getpixel((tx, ty))[:3])
                    seen[over((r, g, b), a * int(opacity[0]) // 255, ground)] += 1
                    under[ground] += 1
            if not seen:
                problems.append(f"{name} shows nothing on {tile_name}")
                continue
            face, ground = seen.most_common(1)[0][0], under.most_common(1)[0][0]
            ratio = contrast(face, ground)
            if ratio < MIN_GRAPHIC_CONTRAST:
                problems.append(f"campaign icon {name} on {tile_name}: {face} on {ground}, {ratio:.2f}:1")


GAME_OVER_BOARDS = ["TVL_menu_board_arcade_gameover.png", "TVL_menu_board_coop_gameover.png",
                    "TVL_menu_board_vs_gameover.png"]
BUTTON_STATES = [f"TVL_menu_btn_big_{state}.png" for state in ["normal", "selected", "pressed"]]
DISABLED_BUTTONS = [f"TVL_menu_btn_{base}_{state}.png" for base in ["big", "prev", "next", "buy", "campaign"]
                    for state in ["disabled", "disabled_selected"]]
LABEL_BUTTON_BOARDS = ["TVL_menu_board_pause.png", "TVL_mainmenu_settings.png"]
# A disabled caption need not read as well as a live one, but a player must still make it out.
MIN_DISABLED_CONTRAST = 2.5
# A firework burst, tinted, told apart from the sky it bursts over (CIE76 colour difference).
MIN_BURST_DIFFERENCE = 5.0
SHADOW = ("effect", "a label's shadow")
PLUS_ONE = ("checked", "the versus \"+1\" and its black outline, in the round (dzGmVersusButtonsManager_gltest)")
# Every colour the game's sources give a label or a sprite, by (source file, key): the key is a
# declared colour's name ("kCaptionColor", "tints[0]"), a literal's "r, g, b" or "r, g, b, a",
# a named colour ("Color3B::WHITE") or the text of a colour computed from variables. Uses:
# - ("text", frames): 4.5:1 on each frame's commonest colour;
# - ("tint", what, frames, bar): a caption's tint, the contrast it keeps on each frame's commonest colour;
# - ("sprite tint", what, sprite frame prefix, backdrops, bar): the sprite's commonest colour under
#   the tint told apart from every colour of the backdrops' upper half by the colour difference;
# - ("checked", where): read and checked by a check above;
# - ("from", keys): computed from variables; the colours it takes, each found in the sources
#   (a key of the same file, or (file, key));
# - ("effect", what): colours no text or mark to be read: fades, flashes, shades, shadows, a
#   sprite back to its own colours.
COLOUR_USES = {
    ("game/ui/widgets/dzFlipCardStripScore.cpp", "kCaptionColor"): ("text", GAME_OVER_BOARDS),
    ("game/frontend/dzBoardParts.cpp", "kCaptionColor"): ("text", GAME_OVER_BOARDS + ["TVL_menu_board_pause.png"]),
    ("game/ui/widgets/dzDialog.cpp", "kTextColor"): ("text", ["TVL_menu_board_dialog.png"]),
    ("game/frontend/dzDirectorNode.cpp", "0, 0, 0"): ("text", ["TVL_director_speechbubble_middle.png"]),
    ("game/frontend/dzMenuShopDetails.cpp", "kBodyColour"): ("text", ["TVL_menu_board_shop_2.png"]),
    ("game/frontend/dzMenuShopDetails.cpp", "*colour"): ("from", ["kBodyColour"]),
    ("game/frontend/dzShopWallet.cpp", "255, 241, 204"): ("text", ["TVL_menu_board_shop_2.png"]),
    ("game/frontend/dzMenuArcadeLeaderboards.cpp", "kTextColor"): ("text", ["TVL_menu_board_leaderboard_2.png"]),
    ("game/frontend/dzMenuArcadeLeaderboards.cpp", "kOwnColor"): ("text", ["TVL_menu_board_leaderboard_2.png"]),
    ("game/frontend/dzMenuArcadeLeaderboards.cpp", "colour"): ("from", ["kOwnColor", "kTextColor"]),
    ("game/ui/widgets/dzWidgetLook.h", "kDzButtonTextColor"): ("text", BUTTON_STATES),
    ("game/ui/widgets/dzGameModeButton.cpp", "0, 0, 0"): ("text", ["TVL_menu_btn_gameselector_normal.png"]),
    ("game/ui/widgets/dzFlipCard.cpp", "kFaceColor"): ("text", ["TVL_menu_scorecard_big_01.png",
                                                                "TVL_menu_scorecard_small_01.png"]),
    ("game/frontend/dzTitleScreen.cpp", "0, 0, 0"): ("text", ["TVL_titlescreen.png"]),
    ("game/arena/hud/dzHUDCounter.cpp", "255, 255, 255"): ("text", ARENA_BACKDROPS),
    ("game/ui/widgets/dzWidgetLook.h", "kDzButtonTextDisabledColor"): (
        "tint", "a disabled button's caption", DISABLED_BUTTONS, MIN_DISABLED_CONTRAST),
    ("game/ui/widgets/dzLabelButton.h", "kDisabledColor"): (
        "tint", "a disabled label button's caption", LABEL_BUTTON_BOARDS, MIN_DISABLED_CONTRAST),
    **{("game/arena/background/dzBackground.cpp", f"tints[{i}]"): (
        "sprite tint", "a firework burst", "TVL_fireworks_", ARENA_BACKDROPS, MIN_BURST_DIFFERENCE)
       for i in range(3)},
    ("game/arena/background/dzBackground.cpp", "tints[services.random() % 3]"): (
        "from", ["tints[0]", "tints[1]", "tints[2]"]),
    ("game/frontend/dzMenuArcadeCardShuffle.cpp", "kSignTitleColour"): ("checked", "on the signs"),
    ("game/frontend/dzMenuArcadeCardShuffle.cpp", "kSignNumberColour"): ("checked", "on the signs"),
    ("game/frontend/dzMenuArcadeCardShuffle.cpp", "kOutOfServiceColour"): ("checked", "on the signs"),
    ("game/ui/widgets/dzLabelNumber.cpp", "color"): ("from", [
        ("game/frontend/dzMenuArcadeCardShuffle.cpp", "kSignNumberColour"),
        ("game/frontend/dzMenuArcadeCardShuffle.cpp", "kOutOfServiceColour")]),
    ("game/frontend/dzMenuCard.cpp", "kWhite"): ("checked", "the prices, on every shop card"),
    ("game/frontend/dzMenuCard.cpp", "kRed"): ("checked", "the prices, on every shop card"),
    ("game/frontend/dzMenuCard.cpp", "colour"): ("from", ["kWhite", "kRed"]),
    ("game/ui/widgets/dzNumberButton.cpp", "0, 0, 0"): ("checked", "the number, on the selector"),
    ("game/ui/widgets/dzNumberButton.cpp", "color"): ("from", [
        "0, 0, 0", ("game/ui/widgets/dzWidgetLook.h", "kDzButtonTextColor")]),
    ("game/ui/widgets/dzNumberButton.cpp", "shadow"): ("from", ["0, 0, 0, 60", "255, 255, 255, 155"]),
    **{("game/modes/dzGmVersusButtonsManager.cpp", key): PLUS_ONE for key in ["74, 94, 122", "156, 92, 45", "0, 0, 0"]},
    ("game/ui/widgets/dzLabelNumber.cpp", "0, 0, 0"): ("effect", "the digits' first colour; their users set theirs"),
    ("game/frontend/dzCmdLabel.cpp", "255, 255, 255"): (
        "effect", "the label's first colour; the director's node sets its own"),
    ("game/frontend/dzCutScene.cpp", "255, 255, 255"): ("effect", "the subtitles over the movies, shadowed in black"),
    ("game/frontend/dzTitleScreen.cpp", "200, 200, 200"): ("effect", "the prompt's blink; its black is checked as text"),
    ("game/frontend/dzMenuShop.cpp", "241, 235, 181"): ("effect", "the line across a bought card's price"),
    ("game/frontend/dzBoardParts.cpp", "0, 0, 0"): ("effect", "the dimmed backdrop behind a board"),
    ("game/ui/widgets/dzDialog.cpp", "0, 0, 0"): ("effect", "the dimmed backdrop behind the dialog"),
    ("game/frontend/dzMenuCard.cpp", "0, 0, 0"): ("effect", "the shade over a card out of reach and its shadow"),
    ("game/frontend/dzSceneChange.cpp", "0, 0, 0"): ("effect", "the fade between scenes"),
    ("game/round/dzGameScene.cpp", "0, 0, 0"): ("effect", "the fade out of the round"),
    ("game/frontend/dzMenuArcadeCardShuffle.cpp", "100, 100, 100"): ("effect", "the machine greyed out of service"),
    ("game/frontend/dzMenuArcadeCardShuffle.cpp", "255, 255, 255, 255"): ("effect", "the reels' clipping stencil"),
    ("game/frontend/dzMenuShop.cpp", "255, 0, 0, 0"): ("effect", "the card row's invisible layer"),
    ("game/arena/nodes/dzWaterDrupNode.cpp", "0, 0, 0, 0"): ("effect", "the drops' clear colour"),
    **{(path, "0, 0, 0, 255"): ("effect", "a black scene") for path in [
        "game/frontend/dzArenaSelectScene.cpp", "game/frontend/dzCreditsScene.cpp",
        "game/frontend/dzLoadingScene.cpp", "game/ui/dzMenuHostScene.cpp"]},
    **{(path, "0, 0, 0, 255"): SHADOW for path in [
        "game/arena/hud/dzHUDCounter.cpp", "game/arena/pickups/dzCauldron.cpp", "game/frontend/dzBoardParts.cpp",
        "game/frontend/dzCutScene.cpp", "game/frontend/dzMenuArcadeLeaderboards.cpp", "game/frontend/dzShopWallet.cpp",
        "game/ui/dzLabelSelector.cpp", "game/ui/widgets/dzDialog.cpp", "game/ui/widgets/dzFlipCardStripScore.cpp",
        "game/ui/widgets/dzLabelButton.cpp", "game/ui/widgets/dzSwitch.cpp"]},
    ("game/frontend/dzMenuArcadeCardShuffle.cpp", "kShadow"): SHADOW,
    ("game/ui/widgets/dzFlipCard.cpp", "kFaceShadow"): SHADOW,
    ("game/ui/widgets/dzGameModeButton.cpp", "255, 255, 255, 255"): SHADOW,
    ("game/ui/widgets/dzLabelNumber.cpp", "255, 255, 255, 76"): SHADOW,
    ("game/ui/widgets/dzNumberButton.cpp", "0, 0, 0, 60"): SHADOW,
    ("game/ui/widgets/dzNumberButton.cpp", "255, 255, 255, 155"): SHADOW,
    ("game/ui/widgets/dzWidgetLook.cpp", "0, 0, 0, 60"): SHADOW,
    ("game/ui/widgets/dzWidgetLook.cpp", "255, 255, 255, 21"): SHADOW,
    ("game/arena/gore/dzLimb.cpp", "kPuddleColour"): ("effect", "blood puddles"),
    ("game/arena/grid/dzGridCell.cpp", "255, 255, 255"): ("effect", "a platform tile back to its own colours"),
    ("game/arena/player/gbxPlayer.cpp", "Color3B::WHITE"): ("effect", "the screen's flash"),
    ("game/arena/effects/dzScreenEffects.cpp", "colour"): ("from", [
        ("game/arena/player/gbxPlayer.cpp", "Color3B::WHITE"),
        ("game/traps/manipulator/dzTrapCarrierCoinManipulator.cpp", "Color3B::WHITE"),
        ("game/traps/sweeper/dzTrapCarrierSweeper.cpp", "255, 255, 255"),
        ("game/traps/lightning/dzTrapCarrierLightning.cpp", "255, 255, 255")]),
    ("game/round/dzGameScene.cpp", "colour"): ("from", [("game/arena/effects/dzScreenEffects.cpp", "colour")]),
    ("game/modes/dzGmFollowupManager.cpp", "Color3B::WHITE"): ("effect", "the follow-up buttons back to their colours"),
    ("game/modes/dzGmFollowupManager.cpp", "Color3B::RED"): ("effect", "a wrongly pressed follow-up button"),
    ("game/traps/bees/dzTrapCarrierBeehive.cpp", "255, 0, 0"): ("effect", "the hive's red blink"),
    ("game/traps/bees/dzTrapCarrierBeehive.cpp", "255, 255, 255"): ("effect", "the hive back to its colours"),
    ("game/traps/goo/dzTrapCarrierGoo.cpp", "255, 255, 255"): ("effect", "the carrier back to its colours"),
    ("game/traps/lightning/dzTrapCarrierLightning.cpp", "255, 100, 100"): ("effect", "a scorched tile"),
    ("game/traps/lightning/dzTrapCarrierLightning.cpp", "255, 255, 255"): (
        "effect", "tiles back to their colours; the flash"),
    ("game/traps/manipulator/dzTrapCarrierCoinManipulator.cpp", "Color3B::WHITE"): ("effect", "the screen's flash"),
    ("game/traps/projectiles/dzTrapPojectileWaterDrup.cpp", "kWaterColour"): ("effect", "the water's drops"),
    ("game/traps/rockets/dzTrapCarrierRocketRow.cpp", "kWarningColour"): ("effect", "a rocket tube's warning"),
    ("game/traps/rockets/dzTrapCarrierRocketRow.cpp", "kRestColour"): ("effect", "a rocket tube at rest"),
    ("game/traps/rockets/dzTrapCarrierRocketRow.cpp", "colour"): ("from", ["kWarningColour", "kRestColour"]),
    ("game/traps/sweeper/dzTrapCarrierSweeper.cpp", "255, 255, 255"): ("effect", "the screen's flash"),
    ("game/traps/water/dzTrapCarrierWaterCannon.cpp", "255, 255, 255"): ("effect", "the carrier back to its colours"),
    ("game/traps/water/dzWaterSimulation.h", "topLeftColour"): ("effect", "the water's surface gradient"),
    ("game/traps/water/dzWaterSimulation.h", "topRightColour"): ("effect", "the water's surface gradient"),
    ("game/traps/water/dzWaterSimulation.h", "bottomColour"): ("effect", "the water's depth"),
    ("game/traps/water/dzWaterSimulation.h", "surfaceColour"): ("effect", "the water's surface line"),
    ("game/traps/water/dzWaterSimulation.cpp", "Color4B(blend(topRightColour.r, topLeftColour.r, t), "
     "blend(topRightColour.g, topLeftColour.g, t), blend(topRightColour.b, topLeftColour.b, t), "
     "topLeftColour.a)"): ("from", [("game/traps/water/dzWaterSimulation.h", "topLeftColour"),
                                    ("game/traps/water/dzWaterSimulation.h", "topRightColour")]),
    ("game/ui/widgets/dzChallengeButton.cpp", "Color3B::BLACK"): (
        "checked", "the socket under a campaign tile's icon, with the icons"),
    ("game/ui/widgets/dzChallengeButton.cpp", "kRingColour"): (
        "effect", "the selected campaign tile's ring round the icon's socket"),
    ("game/ui/widgets/dzChallengeButton.cpp", "colour"): ("from", ["Color3B::BLACK", "kRingColour"]),
}
COLOUR_TYPE = r"(?:engine::)?\b(Color3B|Color4B|Color4F)"
# A named colour: "const engine::Color3B k { 1, 2, 3 };", "static const Color3B k = { ... };",
# "constexpr Color4B k(...)", "Color3B k = Color3B(...)", arrays "Color3B k[] = { {...}, ... }".
COLOUR_DECLARATION = re.compile(COLOUR_TYPE + r"\s+(\w+)\s*(\[[^\]]*\])?\s*(?:=\s*(?:" + COLOUR_TYPE + r"\s*)?)?([({])")
COLOUR_CONSTRUCTION = re.compile(COLOUR_TYPE + r"\s*([({])")
COLOUR_NAMED = re.compile(COLOUR_TYPE + r"::([A-Z_]+)\b")
# Calls that give a label or a sprite a colour, with the index of their colour argument.
COLOUR_CALLS = {"setColor": 0, "setTextColor": 0, "enableShadow": 0, "enableOutline": 0, "enableGlow": 0,
                "initWithColor": 0, "setClearColor": 0, "setStartColor": 0, "setEndColor": 0,
                "setStartColorVar": 0, "setEndColorVar": 0, "LayerColor::create": 0, "flashScreen": 1,
                "flash": 1, "TransitionFade::create": 2, "drawDot": 2, "drawSolidRect": 2, "drawSolidPoly": 2}
COLOUR_CALL = re.compile(r"(?<![\w:])((?:\w+::)*\w+)\s*\(")
TINT_ACTIONS = {"TintTo::create", "TintBy::create"}
NUMBER = re.compile(r"(0[xX][0-9a-fA-F]+|\d+\.?\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?)[uUlLfF]*")
# A parameter declaration ("const engine::Color3B& colour", "float duration"): the call is a
# function's own declaration, not a use.
PARAMETER = re.compile(r"^(?:const\s+)?[\w:<>]+\s*[&*]*\s+[&*]?\w+(?:\s*=.*)?$")


def code_only(text):
    """The source with comments, string and character literals blanked (lines kept)."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


def closing(text, start):
    """Index of the bracket closing the one at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def top_level_split(text, separator):
    parts, depth, last = [], 0, 0
    for i, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == separator and depth == 0:
            parts.append(text[last:i])
            last = i + 1
    parts.append(text[last:])
    return [p.strip() for p in parts]


def branches(expression):
    """The values a conditional expression can take ("c ? a : b" -> a, b), else the expression."""
    depth = 0
    for i, c in enumerate(expression):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "?" and depth == 0:
            rest = expression[i + 1:]
            d = 0
            for j, c2 in enumerate(rest):
                if c2 in "([{":
                    d += 1
                elif c2 in ")]}":
                    d -= 1
                elif c2 == ":" and d == 0 and rest[j - 1:j] != ":" and rest[j + 1:j + 2] != ":":
                    return branches(rest[:j].strip()) + branches(rest[j + 1:].strip())
    return [expression.strip()]


def literal_colour(kind, arguments):
    """The colour the literal arguments spell (bytes), or None when any is not a number."""
    values = []
    for argument in arguments:
        m = NUMBER.fullmatch(argument.strip())
        if not m:
            return None
        text = m.group(1)
        values.append(int(text, 16) if text[:2] in ("0x", "0X") else float(text))
    if kind == "Color4F":
        values = [v * 255 for v in values]
    if not values:
        values = [0, 0, 0] if kind == "Color3B" else [0, 0, 0, 0]
    return tuple(int(round(v)) for v in values)


def spelled(colour):
    return ", ".join(str(v) for v in colour)


def plain(expression):
    return re.sub(r"\s+", " ", expression.replace("engine::", "")).strip()


def named_colours(source_root):
    """"Color3B::WHITE" -> its colour, read from the engine's definitions."""
    text = (pathlib.Path(source_root) / "engine/foundation/Types.cpp").read_text(encoding="utf-8")
    found = {}
    for m in re.finditer(r"const (Color\w+) \1::(\w+)\(([^)]*)\);", text):
        found[f"{m.group(1)}::{m.group(2)}"] = literal_colour(m.group(1), top_level_split(m.group(3), ","))
    return found


def scan_file(text, named):
    """(key -> colour or None, names of declared colours) of one source. A key is a declared
    colour's name, a literal's "r, g, b[, a]", a named colour's "Color3B::WHITE", or the text of a
    colour computed from variables (its colour None)."""
    code = code_only(text)
    found, declared, taken = {}, set(), []
    for m in COLOUR_DECLARATION.finditer(code):
        kind, name, array, bracket = m.group(1), m.group(2), m.group(3), m.group(5)
        start = m.end() - 1
        end = closing(code, start)
        arguments = top_level_split(code[start + 1:end], ",") if code[start + 1:end].strip() else []
        if bracket == "(" and (not arguments or any(PARAMETER.match(a) for a in arguments)):
            continue  # a function returning a colour
        taken.append((m.start(), end))
        declared.add(name)
        if array is not None:
            for i, element in enumerate(arguments):
                inner = element.strip()
                if inner[:1] in "({" and inner[-1:] in ")}":
                    found[f"{name}[{i}]"] = literal_colour(kind, top_level_split(inner[1:-1], ","))
                else:
                    found[f"{name}[{i}]"] = None
        else:
            found[name] = literal_colour(kind, arguments)
    for m in COLOUR_CONSTRUCTION.finditer(code):
        if any(a <= m.start() < b for a, b in taken):
            continue
        start = m.end() - 1
        end = closing(code, start)
        inside = code[start + 1:end]
        arguments = top_level_split(inside, ",") if inside.strip() else []
        colour = literal_colour(m.group(1), arguments)
        found[spelled(colour) if colour else plain(code[m.start():end + 1])] = colour
    for m in COLOUR_NAMED.finditer(code):
        key = f"{m.group(1)}::{m.group(2)}"
        found[key] = named.get(key)
    return found, declared, code


def scan_calls(code, known_names):
    """Colours the colour calls of one source give that the declarations and constructions do not
    show: brace lists, tint actions' numbers and values from variables."""
    found = {}
    for m in COLOUR_CALL.finditer(code):
        call = m.group(1).replace("engine::", "")
        start = m.end() - 1
        arguments = top_level_split(code[start + 1:closing(code, start)], ",")
        if any(PARAMETER.match(a) for a in arguments):
            continue  # the function's own declaration
        if call in TINT_ACTIONS and len(arguments) == 4:
            colour = literal_colour("Color3B", arguments[1:])
            found[spelled(colour) if colour else plain(f"{call}({', '.join(arguments)})")] = colour
            continue
        if call.split("::")[-1] not in COLOUR_CALLS and call not in COLOUR_CALLS:
            continue
        index = COLOUR_CALLS.get(call, COLOUR_CALLS.get(call.split("::")[-1]))
        if index >= len(arguments):
            continue
        for value in branches(arguments[index]):
            if COLOUR_CONSTRUCTION.match(value) or COLOUR_NAMED.match(value):
                continue  # read where it is spelled
            if value.startswith("{") and value.endswith("}"):
                colour = literal_colour("Color3B", top_level_split(value[1:-1], ","))
                found[spelled(colour) if colour else plain(value)] = colour
            elif plain(value) not in known_names:
                found[plain(value)] = None
    return found


# Each spelling the scan reads, with what it must find: a scan that misreads one is a problem.
SPELLINGS = [
    ("const engine::Color3B kA { 95, 80, 60 };", {"kA": (95, 80, 60)}),
    ("static const engine::Color3B kA = { 95, 80, 60 };", {"kA": (95, 80, 60)}),
    ("inline constexpr\n  engine::Color3B kA(0x5F, 0x50, /* dark */ 0x3c);", {"kA": (95, 80, 60)}),
    ("const Color3B kA = engine::Color3B(95, 80, 60);", {"kA": (95, 80, 60)}),
    ("static const engine::Color3B t[] = { { 1, 2, 3 }, { 4, 5, 6 } };", {"t[0]": (1, 2, 3), "t[1]": (4, 5, 6)}),
    ("l->setColor(engine::Color3B { 95, 80, 60 });", {"95, 80, 60": (95, 80, 60)}),
    ("l->setColor({ 95, 80, 60 });", {"95, 80, 60": (95, 80, 60)}),
    ("l->setTextColor(engine::Color4B(95, 80, 60, 255));", {"95, 80, 60, 255": (95, 80, 60, 255)}),
    ("l->setTextColor(engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f));", {"255, 128, 0, 255": (255, 128, 0, 255)}),
    ("l->setColor(engine::Color3B::RED);", {"Color3B::RED": (255, 0, 0)}),
    ("l->runAction(engine::TintTo::create(1.0f, 95, 80, 60));", {"95, 80, 60": (95, 80, 60)}),
    ("l->setColor(engine::Color3B(r, g, b));", {"Color3B(r, g, b)": None}),
    ("l->setColor(fromHex(0x5F503C));", {"fromHex(0x5F503C)": None}),
    ("l->setColor(on ? kOn : engine::Color3B(1, 2, 3));", {"kOn": None, "1, 2, 3": (1, 2, 3)}),
    ("void setColor(const engine::Color3B& colour); engine::Color3B colourAt(float x) const;", {}),
    ("l->setColor(engine::Color3B(1, 2, 3)); // l->setColor(engine::Color3B(4, 5, 6));", {"1, 2, 3": (1, 2, 3)}),
]


def check_spellings(problems):
    named = {"Color3B::RED": (255, 0, 0)}
    for text, expected in SPELLINGS:
        found, declared, code = scan_file(text, named)
        found.update({k: v for k, v in scan_calls(code, declared).items() if k not in found})
        if found != expected:
            problems.append(f"the colour scan reads {text!r} as {found}, not {expected}")


def scan_colours(source_root):
    """(source file, key) -> colour (None when computed from variables) of every colour the game's
    sources give a label or a sprite."""
    root = pathlib.Path(source_root)
    named = named_colours(root)
    scanned, names = {}, set()
    for path in sorted(list(root.glob("game/**/*.cpp")) + list(root.glob("game/**/*.h"))):
        found, declared, code = scan_file(path.read_text(encoding="utf-8"), named)
        scanned[path.relative_to(root).as_posix()] = (found, code)
        names |= declared
    colours = {}
    for where, (found, code) in scanned.items():
        found.update({k: v for k, v in scan_calls(code, names).items() if k not in found})
        colours.update({(where, key): colour for key, colour in found.items()})
    return colours


def lab(rgb):
    """CIE L*a*b* (D65) of an sRGB colour."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def colour_difference(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


def tinted(colour, tint):
    return tuple(round(c * t / 255) for c, t in zip(colour, tint))


def check_sprite_tint(frames, what, tint, prefix, backdrops, bar, problems):
    """The sprite's commonest colour over all its frames, under the tint, against every colour of
    the backdrops' upper half."""
    counts = Counter()
    for name in (n for n in frames if n.startswith(prefix)):
        counts.update(p[:3] for p in frames[name].getdata() if p[3] >= 128)
    if not counts:
        problems.append(f"{what}: no frame {prefix}* shows anything")
        return
    face = tinted(counts.most_common(1)[0][0], tint)
    for name in backdrops:
        image = frames[name]
        sky = box_colours(image, 0, 0, image.width, image.height // 2)
        worst = min(sky, key=lambda c: colour_difference(face, c))
        if colour_difference(face, worst) < bar:
            problems.append(f"{what} tinted {tint} ({face}) on {name} ({worst}): colour difference "
                            f"{colour_difference(face, worst):.1f}, below {bar}")


def check_scanned_colours(frames, source_root, problems):
    """Every colour of the sources is known; text colours read on the frames they stand on, tints
    keep their contrast on what they tint, and computed colours take only known colours."""
    check_spellings(problems)
    found = scan_colours(source_root)
    for (path, key), colour in sorted(found.items()):
        use = COLOUR_USES.get((path, key))
        where = f"colour {key} of {path}"
        if use is None:
            if colour is None:
                problems.append(f"{where} is computed, not spelled as a literal: look at it, and name it in "
                                "COLOUR_USES with the colours it takes")
            else:
                problems.append(f"{where} ({spelled(colour)}) is unknown: add it to COLOUR_USES, "
                                "as a text with the frames it stands on or as a tint with what it tints")
            continue
        if colour is None and use[0] in ("text", "tint", "sprite tint"):
            problems.append(f"{where} is computed from variables; the check cannot read its {use[0]} colour")
            continue
        if use[0] == "text":
            grounds, bar, what = use[1], MIN_CONTRAST, f"text {key} of {path}"
        elif use[0] == "tint":
            grounds, bar, what = use[2], use[3], f"{use[1]} ({key} of {path})"
        elif use[0] == "sprite tint":
            check_sprite_tint(frames, f"{use[1]} ({key} of {path})", colour[:3], use[2], use[3], use[4], problems)
            continue
        elif use[0] == "from":
            for source in use[1]:
                source = source if isinstance(source, tuple) else (path, source)
                if source not in found:
                    problems.append(f"{where} takes {source[1]} of {source[0]}, which the sources do not give")
            continue
        else:
            continue
        for name in grounds:
            if name not in frames:
                problems.append(f"{where}: missing frame {name}")
                continue
            ratio = contrast(colour[:3], dominant(frames[name]))
            if ratio < bar:
                problems.append(f"{what} {colour[:3]} on {name} ({dominant(frames[name])}): {ratio:.2f}:1, "
                                f"below {bar}:1")
    for key in sorted(set(COLOUR_USES) - set(found)):
        problems.append(f"COLOUR_USES names {key[1]} of {key[0]}, which the sources no longer give")


def main(resources, source_root):
    problems = []
    frames = load_frames(pathlib.Path(resources))
    sources = Sources(source_root, problems)
    named = check_colour_words(frames, round_names(resources), problems)
    check_balloons(frames, sources, problems)
    check_contrast(frames, resources, sources, problems)
    check_shop_prices(frames, resources, sources, problems)
    check_flip_card_digits(frames, resources, sources, problems)
    check_board_texts(frames, sources, problems)
    check_switch_tracks(frames, problems)
    check_start_text(frames, resources, sources, problems)
    check_scanned_colours(frames, source_root, problems)
    check_campaign_icons(frames, sources, problems)
    for problem in problems:
        print(problem)
    print(f"{named} colour-named frames and the texts' backgrounds checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
