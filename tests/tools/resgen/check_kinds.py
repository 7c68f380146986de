"""Reads the generated sprite sheets with plistlib and Pillow (independent of the generator) and
checks that within each group of art_groups.txt the kinds of thing look apart: every two kinds
differ in at least a quarter of the pixels either of them paints, part for part and every frame of a
part against the other kind's frame at its place in the sequence, compared on their painted boxes
brought to one size (so a kind is not told apart by its size or proportions alone). The clock's
fill also stands out from its dial by a contrast of 3:1, and the hub's buildings differ in outline
(their alpha alone) as well, so no two are one shape in two colours.
Usage: check_kinds.py <Resources folder> <frames.txt> <groups file> [--images=<images.txt>]
                      [--enforce=a,b] [--pending=c,d]
The plain images' list, when given, adds its images (read from their folders) to the frames.
Enforced groups fail the check with any problem; pending ones (art not there yet) are only
reported. Exit status 1 on a failing enforced group, an unknown or empty group, or a missing frame."""
import itertools
import pathlib
import re
import sys

from PIL import Image, ImageChops

from check_colours import contrast, dominant
from check_frame_states import MIN_CHANGED_SHARE, PIXEL_STEP, load_frames

# A pixel is painted from this alpha on; fainter ones count as empty.
MIN_ALPHA = 32
MIN_CLOCK_CONTRAST = 3.0
CLOCK_FILL_AND_DIAL = ("TVL_clock_fill.png", "TVL_clock_bg.png")
# Kinds of a group that must differ in outline too, by a tenth of their painted pixels.
OUTLINED_KINDS = {"hubmap": r"tvl_menu_arena_.+"}
MIN_OUTLINE_SHARE = 0.1

KIND_RULES_FILE = pathlib.Path(__file__).with_name("kind_rules.txt")


def read_kind_rules(path=KIND_RULES_FILE):
    """(numbered patterns, [(pattern, kind, part)]) of the kind rules file (see its header)."""
    numbered, rules = [], []
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 2 and words[0] == "numbered":
            numbered.append(words[1])
        elif len(words) == 3:
            rules.append((words[0], words[1], "" if words[2] == "-" else words[2]))
        elif words:
            raise ValueError(f"{path}: bad rule line '{line}'")
    return numbered, rules


NUMBERED_KINDS, KIND_RULES = read_kind_rules()


def kind_of(name):
    """(kind, part, sequence number) of a frame name."""
    stem = name.lower().removesuffix(".png")
    if any(re.fullmatch(pattern, stem) for pattern in NUMBERED_KINDS):
        return stem, "", ""
    bare = stem.rstrip("0123456789")
    number = stem[len(bare):]
    bare = bare.rstrip("_")
    for pattern, kind, part in KIND_RULES:
        match = re.fullmatch(pattern, bare)
        if match:
            return match.expand(kind), match.expand(part) if part else "", number
    return bare, "", number


def read_families(frame_list):
    families = {}
    for line in pathlib.Path(frame_list).read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 4 and not words[0].startswith("["):
            families[words[0]] = words[3]
    return families


def read_images(resources, image_list):
    """Families and pictures of the plain images: "[folder]" lines set the folder under the
    Resources folder ("." for itself)."""
    families, images = {}, {}
    folder = pathlib.Path(resources)
    for line in pathlib.Path(image_list).read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 1 and words[0].startswith("["):
            folder = pathlib.Path(resources) / words[0].strip("[]")
        elif len(words) == 4:
            families[words[0]] = words[3]
            path = folder / words[0]
            if path.exists():
                with Image.open(path) as image:
                    images[words[0]] = image.convert("RGBA")
    return families, images


def read_groups(groups_file):
    groups = {}
    for line in pathlib.Path(groups_file).read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if words:
            groups[words[0]] = [tuple(rule.split("=", 1)) for rule in words[1:]]
    return groups


def in_group(rules, name, family):
    return any((key == "family" and family == value) or (key == "prefix" and name.startswith(value))
               for key, value in rules)


def premultiplied(image):
    """The image's channels with colour weighted by alpha, and its alpha."""
    r, g, b, a = image.split()
    return [ImageChops.multiply(channel, a) for channel in (r, g, b)] + [a]


def painted_box(image):
    box = image.getchannel("A").point(lambda a: 255 if a >= MIN_ALPHA else 0).getbbox()
    return image.crop(box) if box else Image.new("RGBA", (1, 1))


def painted_share_differing(first, second):
    """Share of the pixels painted in either frame that differ by more than PIXEL_STEP in a channel
    (colour weighted by alpha). The frames are compared on their painted boxes, the larger box
    averaged down to the smaller's size: the same shape drawn larger, elsewhere or stretched to
    other proportions (the family's plain box or disc) stays the same shape."""
    first, second = painted_box(first), painted_box(second)
    size = (min(first.width, second.width), min(first.height, second.height))
    first, second = first.resize(size, Image.BOX), second.resize(size, Image.BOX)
    p, q = premultiplied(first), premultiplied(second)
    painted = ImageChops.lighter(*(alpha.point(lambda a: 255 if a >= MIN_ALPHA else 0) for alpha in (p[3], q[3])))
    step = ImageChops.difference(p[0], q[0])
    for u, v in zip(p[1:], q[1:]):
        step = ImageChops.lighter(step, ImageChops.difference(u, v))
    differing = ImageChops.multiply(step.point(lambda d: 255 if d > PIXEL_STEP else 0), painted)
    count = painted.histogram()[255]
    return differing.histogram()[255] / count if count else 0.0


def outline(image):
    """The image's alpha as an opaque grey picture: its shape without its colours."""
    alpha = image.getchannel("A")
    return Image.merge("RGBA", (alpha, alpha, alpha, alpha))


def in_sequence(kinds, kind, part):
    """The frames of the kind's part in sequence order (shorter numbers first, as the names sort)."""
    return [name for _, name in sorted(kinds[kind][part], key=lambda f: (len(f[0]), f[0]))]


def paints(image):
    return image.getchannel("A").getextrema()[1] >= MIN_ALPHA


def frame_pairs(first, second, frames):
    """Every frame of two sequences, each with the other's frame at its place in the sequence (the
    shorter one's last frame past its end). A pair where neither frame paints anything (an
    animation fading in or out) is left out."""
    count = max(len(first), len(second))
    pairs = [(first[min(i, len(first) - 1)], second[min(i, len(second) - 1)]) for i in range(count)]
    return [(a, b) for a, b in pairs if paints(frames[a]) or paints(frames[b])]


def check_group(group, names, frames):
    problems = []
    kinds = {}
    for name in names:
        kind, part, number = kind_of(name)
        kinds.setdefault(kind, {}).setdefault(part, []).append((number, name))
    outlined = OUTLINED_KINDS.get(group)
    for a, b in itertools.combinations(sorted(kinds), 2):
        # Part for part where the kinds share parts (every move of two power-ups), else their first;
        # every frame of a part against the other kind's frame at its place.
        common = sorted(set(kinds[a]) & set(kinds[b]))
        parts = [(part, part) for part in common] or [(min(kinds[a]), min(kinds[b]))]
        for part_a, part_b in parts:
            for first, second in frame_pairs(in_sequence(kinds, a, part_a), in_sequence(kinds, b, part_b), frames):
                share = painted_share_differing(frames[first], frames[second])
                if share < MIN_CHANGED_SHARE:
                    problems.append(f"kinds {a} and {b} alike: {first} and {second} differ in {share:.0%} "
                                    "of their painted pixels")
                if outlined and re.fullmatch(outlined, a) and re.fullmatch(outlined, b):
                    share = painted_share_differing(outline(frames[first]), outline(frames[second]))
                    if share < MIN_OUTLINE_SHARE:
                        problems.append(f"kinds {a} and {b} one shape: the outlines of {first} and {second} "
                                        f"differ in {share:.0%} of their painted pixels")
    if group == "clock":
        fill, dial = (dominant(frames[n]) if n in frames else None for n in CLOCK_FILL_AND_DIAL)
        ratio = contrast(fill, dial) if fill and dial else 1.0
        if ratio < MIN_CLOCK_CONTRAST:
            problems.append(f"the clock's fill {fill} on its dial {dial}: contrast {ratio:.2f}:1")
    return len(kinds), problems


def main(resources, frame_list, groups_file, options):
    checked = []
    image_list = None
    for option in options:
        key, _, value = option.partition("=")
        if key == "--images":
            image_list = value
            continue
        if key not in ("--enforce", "--pending"):
            print(f"unknown option '{option}'")
            return 1
        checked += [(group, key == "--enforce") for group in value.split(",") if group]
    frames = load_frames(pathlib.Path(resources))
    families = read_families(frame_list)
    if image_list:
        image_families, images = read_images(resources, image_list)
        families.update(image_families)
        frames.update(images)
    groups = read_groups(groups_file)
    ok = True
    for group, enforced in checked:
        status = "" if enforced else " (pending)"
        if group not in groups:
            print(f"{group}: no such group in {groups_file}")
            ok = False
            continue
        names = sorted(n for n, family in families.items() if in_group(groups[group], n, family))
        if not names:
            print(f"{group}{status}: no frame of the list is in this group")
            ok = False
            continue
        missing = [n for n in names if n not in frames]
        if missing:
            print(f"{group}{status}: {len(missing)} frames missing from the sheets, first {missing[0]}")
            ok = False
            continue
        count, problems = check_group(group, names, frames)
        if problems:
            plural = "" if len(problems) == 1 else "s"
            print(f"{group}{status}: {len(problems)} problem{plural} among {count} kinds:")
            for problem in problems:
                print(f"  {problem}")
            ok = ok and not enforced
        else:
            print(f"{group}{status}: {count} kinds look apart"
                  + ("" if enforced else "; take the group off the pending list"))
    print(f"{len(checked)} groups checked, {'no enforced group fails' if ok else 'problems found'}")
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__)
        sys.exit(1)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
