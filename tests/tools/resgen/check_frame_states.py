"""Reads the generated sprite sheets with plistlib and Pillow (independent of the generator) and
checks that the frames of every pair of states the game tells apart look clearly different, also
in grey, that things the game tells apart by sight (barrel and coin, the game-over icons, the trap
carrier kinds) differ by shape, that the background's animations visibly play, that the director's
poses differ, the yellow boulder's shot carries no coin's glint and the speech bubble its tail, that no frame
carries text other than the logo, and that the round clock's fill stands 3:1 apart from its dial.
Usage: check_frame_states.py <Resources folder>. Exit status 1 with every problem listed."""
import itertools
import pathlib
import plistlib
import sys

from PIL import Image

# A pair differs in at least this share of its pixels ...
MIN_CHANGED_SHARE = 0.25
# ... and in mean brightness (0-255, premultiplied by alpha) by at least this much.
MIN_BRIGHTNESS_GAP = 4.0
# A pixel has changed when a channel moves by more than this; in grey, when its brightness does.
PIXEL_STEP = 24

# The kinds of frame that may carry text, by the kind resgen records.
ALLOWED_TEXT = {"logo": {"TVL_titlescreen_logo.png"}}

CARDS = ["athlete", "barrels", "cloudstep", "cyclops", "deathless", "ghost", "greed", "jetpack", "magnet",
         "shield", "shockwave", "shrink", "verticalloop", "wings"]
MENU_CARDS = ["athlete", "barrels", "cloudstep", "cyclops", "deathless", "ghost", "greed", "icarus", "jetpack",
              "magnet", "mini", "shield", "shockwave", "vericalloop"]
SELECTOR_CARDS = ["athlete", "barrels", "cloudstep", "comet", "cyclops", "deathless", "greed", "invisible",
                  "jetpack", "magnet", "shield", "shrink", "verticalloop", "wings"]
BUTTONS = ["big", "next", "prev", "buy", "campaign"]
STATES = ["normal", "selected", "pressed", "disabled", "disabled_selected"]
GAME_OVER_ICONS = ["TVL_menu_icon_barrel.png", "TVL_menu_icon_time.png", "TVL_menu_icon_coin.png",
                   "TVL_menu_icon_wallet.png"]
# One body frame of every trap carrier kind.
CARRIERS = ["TVL_gattler_body.png", "TVL_goo_body_spit_shoot_01.png", "TVL_lightning_body.png",
            "TVL_nailgun_body_recoil_01.png", "TVL_obstacleDropper_body.png", "TVL_rocket_body_recoil_01.png",
            "TVL_rocket_body_heatseeking_recoil_01.png", "TVL_tripod_rocket_recoil_01.png", "TVL_sandwurm_body.png",
            "TVL_shredder_body_shoot_01.png", "TVL_sweeper_body_charge_01.png", "TVL_water_cannon_body_01.png",
            "TVL_waterfiller_body.png", "TVL_beehive_carrier.png", "TVL_barrelmanipulator_carrier.png",
            "TVL_loopblocker_carrier.png", "TVL_stickysmoke_carrier.png", "TVL_birdcage_animation_01.png",
            "TVL_boulder_orange_body.png", "TVL_boulder_red_body.png"]
# The background's animations (the crowd, the arenas' rides and animals, the hub's props): each
# frame moves on from the one before it, in grey too, in a share of its pixels (a few at least).
ANIMATIONS = ["TVL_puppet_", "TVL_arena3_rollercoaster_", "TVL_background_", "TVL_birds_", "TVL_arena2_gate_wink_",
              "TVL_levelselect_train_", "TVL_levelselect_seamonster", "TVL_levelselect_seagull",
              "TVL_levelselect_pool_bubble", "TVL_levelselect_shop_anim_", "TVL_levelselect_arena3_animation_",
              "TVL_levelselect_arenacircus_", "TVL_levelselect_level1_flag_", "TVL_levelselect_level2_flag_",
              "TVL_levelselect_arena2_fish", "TVL_menu_levelselect_sign_shop_", "TVL_Flag_",
              "TVL_challenge_button_", "TVL_challenge_potion_"]
MIN_MOVED_SHARE = 0.01
MIN_MOVED_PIXELS = 3
# The director's poses and their moves with the number of frames of each (neutral has no
# transition); his poses differ by the arms, each pose's frame from every other's at its place by
# at least an arm's share of the frame.
DIRECTOR_POSES = {"neutral": {"talk": 2}, "grandiose": {"talk": 2, "trans": 5}, "laugh": {"talk": 2, "trans": 4},
                  "point": {"talk": 2, "trans": 8}, "question": {"talk": 2, "trans": 3},
                  "vanity": {"talk": 2, "trans": 1}}
MIN_POSE_SHARE = 0.02
PLAYER_ANIMATIONS = ["fall", "doublejump", "punch_a", "idle_01", "walk_01", "walk_02", "land_01", "swim_01",
                     "stunned_01", "goowalk_01"]


def parse_rect(text):
    return [int(n) for n in text.replace("{", " ").replace("}", " ").replace(",", " ").split()]


def sheet_frames(resources, folder, wanted):
    """{frame name: its whole RGBA image, untrimmed} of the frames whose names match, in the sheets of
    the folder below spritesheets/ ("**" for every folder)."""
    frames = {}
    for plist_path in sorted(pathlib.Path(resources).glob(f"spritesheets/{folder}/*.plist")):
        with open(plist_path, "rb") as f:
            sheet = plistlib.load(f)
        names = [name for name in sheet["frames"] if wanted(name)]
        if not names:
            continue
        with Image.open(plist_path.parent / sheet["metadata"]["textureFileName"]) as atlas:
            atlas = atlas.convert("RGBA")
            for name in names:
                frame = sheet["frames"][name]
                x, y, w, h = parse_rect(frame["frame"])
                left, top, _, _ = parse_rect(frame["sourceColorRect"])
                image = Image.new("RGBA", tuple(parse_rect(frame["sourceSize"])), (0, 0, 0, 0))
                image.paste(atlas.crop((x, y, x + w, y + h)), (left, top))
                frames[name] = image
    return frames


def load_frames(root):
    frames = {}
    for plist_path in sorted(root.glob("spritesheets/**/*.plist")):
        with open(plist_path, "rb") as f:
            sheet = plistlib.load(f)
        with Image.open(plist_path.parent / sheet["metadata"]["textureFileName"]) as atlas:
            atlas = atlas.convert("RGBA")
            for name, frame in sheet["frames"].items():
                x, y, w, h = parse_rect(frame["frame"])
                frames[name] = atlas.crop((x, y, x + w, y + h))
    return frames


def brightness(pixel):
    r, g, b, a = pixel
    return (r * 0.299 + g * 0.587 + b * 0.114) * a / 255.0


def compare(first, second):
    """Share of differing pixels in colour and in grey, and the gap in mean brightness; unequal
    sizes meet at the smaller."""
    if first.size != second.size:
        size = (min(first.width, second.width), min(first.height, second.height))
        first = first.resize(size, Image.NEAREST)
        second = second.resize(size, Image.NEAREST)
    a = list(first.getdata())
    b = list(second.getdata())
    changed = sum(1 for p, q in zip(a, b) if max(abs(u - v) for u, v in zip(p, q)) > PIXEL_STEP) / len(a)
    grey = sum(1 for p, q in zip(a, b) if abs(brightness(p) - brightness(q)) > PIXEL_STEP) / len(a)
    gap = abs(sum(map(brightness, a)) / len(a) - sum(map(brightness, b)) / len(b))
    return changed, grey, gap


def state_pairs(frames):
    """(what, first frame, second frame) for every pair of states that must look different."""
    pairs = []
    for on, off in [("on_normal", "off_normal"), ("on_selected", "off_selected")]:
        pairs.append(("switch", f"TVL_menu_btn_switch_{on}.png", f"TVL_menu_btn_switch_{off}.png"))
    for button in BUTTONS:
        for s, t in itertools.combinations(STATES, 2):
            pairs.append((f"{button} button", f"TVL_menu_btn_{button}_{s}.png", f"TVL_menu_btn_{button}_{t}.png"))
    for direction in ["up", "down", "left", "right"]:
        for s, t in itertools.combinations(["normal", "selected", "pressed"], 2):
            pairs.append(("arrow", f"TVL_menu_btn_arrow_{direction}_{s}.png", f"TVL_menu_btn_arrow_{direction}_{t}.png"))
        pairs.append(("arrow", f"TVL_menu_btn_arrow_{direction}_normal.png", "TVL_menu_btn_arrow_disabled.png"))
    # Locked and unlocked arenas (the hub's lock, closed and open) and challenges (disabled buttons).
    pairs.append(("arena lock", "TVL_menu_lock0001.png", "TVL_menu_lock0047.png"))
    # Cards: locked (back), available (closed lock) and bought (open lock).
    pairs.append(("card lock", "TVL_card_lock_open_01.png", "TVL_card_lock_open_21.png"))
    pairs.append(("card box", "TVL_menu_collection_card_box.png", "TVL_menu_collection_card_box_selected.png"))
    for card in MENU_CARDS:
        pairs.append(("locked card", "TVL_cards_back.png", f"TVL_cards_menu_{card}.png"))
    # Player one and player two.
    for animation in PLAYER_ANIMATIONS:
        pairs.append(("players", f"TVL_willy_{animation}.png", f"TVL_najib_{animation}.png"))
    pairs.append(("players", "TVL_willy_win_01.png", "TVL_rajiv_win_01.png"))
    pairs.append(("heads", "TVL_icon_willy_head.png", "TVL_icon_max_head.png"))
    pairs.append(("heads", "TVL_menu_icon_willy_head.png", "TVL_menu_icon_max_head.png"))
    for state in ["up", "down"]:
        pairs.append(("floor buttons", f"TVL_mp_button_a_{state}.png", f"TVL_mp_button_b_{state}.png"))
        for button in "abc":
            pairs.append(("floor button up/down", f"TVL_mp_button_{button}_up.png", f"TVL_mp_button_{button}_down.png"))
    pairs.append(("bombs", "TVL_mp_barrel_a.png", "TVL_mp_barrel_b.png"))
    pairs.append(("rockets", "TVL_mp_rocket_a.png", "TVL_mp_rocket_b.png"))
    # The hub's locks unlike its trees; the card slot unlike the floor.
    for tree in ["TVL_levelselect_tree_01.png", "TVL_levelselect_tree2_01.png"]:
        pairs.append(("lock and tree", "TVL_menu_lock0001.png", tree))
    for tile in ["TVL_platform_middle_0_on.png", "TVL_platform_middle_0_off.png", "TVL_platform_left_on.png"]:
        pairs.append(("card slot and floor", "TVL_cards_frame.png", tile))
    # A platform's tiles switched on and off; the follow-up buttons up, pressed and lit up (their
    # light-up frames play as an animation, below).
    for tile in ["left", "middle_0", "middle_1", "right"]:
        pairs.append(("platform on/off", f"TVL_platform_{tile}_on.png", f"TVL_platform_{tile}_off.png"))
    for colour in ["red", "yellow", "blue", "green"]:
        up = f"TVL_challenge_button_up_{colour}.png"
        pairs.append(("follow-up button up/down", up, f"TVL_challenge_button_down_{colour}.png"))
        pairs.append(("follow-up button lit", up, f"TVL_challenge_button_{colour}_lightup_06.png"))
    return pairs


def shape_pairs():
    """(what, first frame, second frame) for things told apart by sight, not states: they need not
    differ in grey."""
    pairs = [("barrel and coin", "TVL_barrel.png", f"TVL_coins_{metal}_01.png") for metal in ["bronze", "silver", "gold"]]
    pairs.append(("barrel and coin", "TVL_menu_icon_barrel_small.png", "TVL_menu_coin_icon_small.png"))
    # The game-over board's rows: barrels smashed and best (both the barrel), time, coins, wallet.
    for a, b in itertools.combinations(GAME_OVER_ICONS, 2):
        pairs.append(("game-over icons", a, b))
    for a, b in itertools.combinations(CARRIERS, 2):
        pairs.append(("trap carriers", a, b))
    # The platform's ends and middles; the rocket's holster and its body; a potion whole and broken
    # (its breaking frames play as an animation).
    tiles = [f"TVL_platform_{tile}_on.png" for tile in ["left", "middle_0", "middle_1", "right"]]
    pairs += [("platform tiles", a, b) for a, b in itertools.combinations(tiles, 2)]
    pairs.append(("rocket holster and body", "TVL_rocket_holster.png", "TVL_rocket_body_recoil_01.png"))
    for colour in ["red", "yellow", "blue"]:
        for whole, broken in itertools.product(range(1, 5), range(1, 4)):
            pairs.append(("potion broken", f"TVL_challenge_potion_{colour}_{whole:02d}.png",
                          f"TVL_challenge_potion_{colour}_broken_{broken:02d}.png"))
    for stem, names in [("TVL_cards_tier_1_", CARDS), ("TVL_cards_menu_", MENU_CARDS),
                        ("TVL_cardselector_card_", SELECTOR_CARDS)]:
        for a, b in itertools.combinations(names, 2):
            pairs.append(("card icons", f"{stem}{a}.png", f"{stem}{b}.png"))
    return pairs


def check_text(root, frames, problems):
    manifest = root / "text_frames.txt"
    if not manifest.exists():
        problems.append("no text_frames.txt: resgen does not say which frames carry text")
        return
    listed = {}
    for line in manifest.read_text(encoding="utf-8").splitlines():
        name, kind, text = line.split(" ", 2)
        listed[name] = (kind, text)
    for name, (kind, text) in listed.items():
        if name not in ALLOWED_TEXT.get(kind, set()):
            problems.append(f"{name} carries the text '{text}' ({kind})")
    if listed.get("TVL_titlescreen_logo.png") != ("logo", "Tovsholt"):
        problems.append(f"the logo does not say Tovsholt: {listed.get('TVL_titlescreen_logo.png')}")
    # The flip cards are blank faces: every row of the resting face is one colour inside its rim,
    # apart from the hinge's notches in both sides (a seventh of the width, two at least).
    for name in ["TVL_menu_scorecard_big_01.png", "TVL_menu_scorecard_small_01.png"]:
        card = frames[name]
        notch = max(2, card.width // 7)
        for y in range(1, card.height - 1):
            colours = {card.getpixel((x, y)) for x in range(notch, card.width - notch)}
            if len(colours) != 1:
                problems.append(f"{name} has marks on row {y}")
                break


def check_animations(frames, problems):
    """Neighbouring frames of every numbered sequence of ANIMATIONS differ in grey in at least
    MIN_MOVED_SHARE of their pixels and MIN_MOVED_PIXELS: the animation visibly plays."""
    sequences = {}
    for name in frames:
        stem = name.removesuffix(".png")
        if any(name.startswith(prefix) for prefix in ANIMATIONS) and stem[-1:].isdigit():
            bare = stem.rstrip("0123456789")
            sequences.setdefault(bare, []).append((int(stem[len(bare):]), name))
    if not sequences:
        problems.append("animations: none of the background's sequences in the sheets")
    for bare, numbered in sorted(sequences.items()):
        names = [name for _, name in sorted(numbered)]
        for first, second in zip(names, names[1:]):
            moved = sum(1 for p, q in zip(frames[first].getdata(), frames[second].getdata())
                        if abs(brightness(p) - brightness(q)) > PIXEL_STEP)
            if moved < max(MIN_MOVED_PIXELS, MIN_MOVED_SHARE * frames[first].width * frames[first].height):
                problems.append(f"animation {bare}: {first} and {second} differ in {moved} pixels in grey")


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted([luminance(a), luminance(b)])
    return (lb + 0.05) / (la + 0.05)


def commonest_colour(image):
    """The commonest colour of the frame's opaque pixels (alpha 200 and above), or None."""
    counts = {}
    for p in image.getdata():
        if p[3] >= 200:
            counts[p[:3]] = counts.get(p[:3], 0) + 1
    return max(counts, key=counts.get) if counts else None


def check_clock(frames, problems):
    """The round's clock: its fill (the sector the radial dial reveals) stands 3:1 apart from the
    dial's face beneath it, and lies over that face (the fill is drawn 2.5 pixels below the dial's
    frame centre)."""
    names = ["TVL_clock_bg.png", "TVL_clock_fill.png"]
    if any(name not in frames for name in names):
        problems.append(f"clock: missing frame among {names}")
        return
    dial, fill = (frames[name] for name in names)
    face, ink = commonest_colour(dial), commonest_colour(fill)
    if face is None or ink is None:
        problems.append("clock: an empty dial or fill")
        return
    ratio = contrast(face, ink)
    if ratio < 3.0:
        problems.append(f"clock: fill {ink} on dial {face} is {ratio:.2f}:1, below 3:1")
    middle = fill.getpixel((fill.width // 2, fill.height // 2))
    under = dial.getpixel((dial.width // 2, dial.height // 2 + 2))
    if middle[:3] != ink or under[:3] != face:
        problems.append(f"clock: the fill's middle {middle} does not lie over the dial's face ({under})")


def check_director(frames, problems):
    """Every two of the director's poses differ, body for body, frame by frame of each move they
    share (a transition against the other's at its place, its last past its end)."""
    for a, b in itertools.combinations(DIRECTOR_POSES, 2):
        for move in sorted(set(DIRECTOR_POSES[a]) & set(DIRECTOR_POSES[b])):
            count_a, count_b = DIRECTOR_POSES[a][move], DIRECTOR_POSES[b][move]
            for i in range(max(count_a, count_b)):
                first = f"TVL_director_{a}_{move}_body_{min(i, count_a - 1) + 1:02d}.png"
                second = f"TVL_director_{b}_{move}_body_{min(i, count_b - 1) + 1:02d}.png"
                if first not in frames or second not in frames:
                    problems.append(f"director: missing frame {first if first not in frames else second}")
                    continue
                changed, _, _ = compare(frames[first], frames[second])
                if changed < MIN_POSE_SHARE:
                    problems.append(f"director poses {a} and {b} alike: {first} and {second} differ in "
                                    f"{changed:.1%} of pixels")


def painted_brightest(image, min_alpha=128):
    return max((brightness(p) for p in image.getdata() if p[3] >= min_alpha), default=0.0)


def check_boulder_shot(frames, problems):
    """The yellow boulder's shot is a rock, not a coin: the grit flying with it (its glare frame)
    is no brighter than the stone's lit face, so no glint sparkles on it."""
    shot, glare = "TVL_boulder_projectile_yellow.png", "TVL_boulder_projectile_glare.png"
    if shot not in frames or glare not in frames:
        problems.append(f"boulder shot: missing frame {shot if shot not in frames else glare}")
        return
    stone, glint = painted_brightest(frames[shot]), painted_brightest(frames[glare])
    if glint > stone:
        problems.append(f"boulder shot: {glare} shines at {glint:.0f} over the stone's {stone:.0f} "
                        "(a glint makes the yellow boulder read as a coin)")


def check_bubble_tail(frames, problems):
    """The speech bubble's bottom piece ends in its tail: its lowest rows are painted in one
    narrow spot of its left half, pointing down at the director."""
    name = "TVL_director_speechbubble_bottom.png"
    if name not in frames:
        problems.append(f"speech bubble: missing frame {name}")
        return
    bottom = frames[name]
    columns = {x for y in range(bottom.height - 3, bottom.height) for x in range(bottom.width)
               if bottom.getpixel((x, y))[3] >= 128}
    if not columns or max(columns) >= bottom.width // 2 or len(columns) > bottom.width // 4:
        problems.append(f"speech bubble: {name} has no tail under its left half (painted columns "
                        f"{sorted(columns)} in its lowest rows)")


def main(root):
    root = pathlib.Path(root)
    frames = load_frames(root)
    problems = []
    states = state_pairs(frames)
    shapes = shape_pairs()
    for in_grey, pairs in [(True, states), (False, shapes)]:
        for what, first, second in pairs:
            if first not in frames or second not in frames:
                missing = f"{what}: missing frame {first if first not in frames else second}"
                if missing not in problems:
                    problems.append(missing)
                continue
            changed, grey, gap = compare(frames[first], frames[second])
            if changed < MIN_CHANGED_SHARE or (in_grey and (grey < MIN_CHANGED_SHARE or gap < MIN_BRIGHTNESS_GAP)):
                problems.append(f"{what}: {first} and {second} differ in {changed:.0%} of pixels, "
                                f"{grey:.0%} in grey, brightness by {gap:.1f}")
    check_text(root, frames, problems)
    check_clock(frames, problems)
    check_animations(frames, problems)
    check_director(frames, problems)
    check_boulder_shot(frames, problems)
    check_bubble_tail(frames, problems)
    for problem in problems:
        print(problem)
    print(f"{len(states)} state pairs and {len(shapes)} shape pairs checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
