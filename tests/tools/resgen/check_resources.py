"""Reads a generated Resources folder with tools independent of the generator: every sprite sheet
and particle definition with plistlib, every PNG with Pillow, every movie with Python's json.
Exit status 1 on the first problem."""
import json
import pathlib
import plistlib
import sys

from PIL import Image


def parse_rect(text):
    numbers = [int(n) for n in text.replace("{", " ").replace("}", " ").replace(",", " ").split()]
    return numbers


# Frame name -> the sheet that holds it: the frame cache is shared, so no name may sit in two sheets.
SHEET_OF_FRAME = {}


def check_sheet(plist_path):
    with open(plist_path, "rb") as f:
        sheet = plistlib.load(f)
    for name in sheet["frames"]:
        assert SHEET_OF_FRAME.setdefault(name, plist_path) == plist_path, (name, plist_path, SHEET_OF_FRAME[name])
    metadata = sheet["metadata"]
    assert metadata["format"] == 2, plist_path
    with Image.open(plist_path.parent / metadata["textureFileName"]) as atlas:
        assert atlas.mode == "RGBA", plist_path
        assert list(atlas.size) == parse_rect(metadata["size"]), plist_path
        for name, frame in sheet["frames"].items():
            x, y, w, h = parse_rect(frame["frame"])
            assert x >= 0 and y >= 0 and x + w <= atlas.size[0] and y + h <= atlas.size[1], name
            # A trimmed frame keeps its visible box, placed in its source by the colour rect and the offset.
            source_w, source_h = parse_rect(frame["sourceSize"])
            box_x, box_y, box_w, box_h = parse_rect(frame["sourceColorRect"])
            offset_x, offset_y = parse_rect(frame["offset"])
            assert [box_w, box_h] == [w, h], name
            assert box_x >= 0 and box_y >= 0 and box_x + w <= source_w and box_y + h <= source_h, name
            assert 2 * offset_x == 2 * box_x + w - source_w and 2 * offset_y == source_h - 2 * box_y - h, name
            # A trimmed side keeps one transparent edge, so filtered sampling there sees what the untrimmed frame had.
            alpha = atlas.getchannel("A")
            edges = [(box_x > 0, [(x, y + j) for j in range(h)]), (box_x + w < source_w, [(x + w - 1, y + j) for j in range(h)]),
                     (box_y > 0, [(x + i, y) for i in range(w)]), (box_y + h < source_h, [(x + i, y + h - 1) for i in range(w)])]
            for trimmed, pixels in edges:
                assert not trimmed or all(alpha.getpixel(p) == 0 for p in pixels), name
            assert frame["rotated"] is False, name
    return len(sheet["frames"])


def check_movie(movie_path):
    with open(movie_path, encoding="utf-8") as f:
        movie = json.load(f)
    assert movie["movie"] == movie_path.stem, movie_path
    sheet_path = movie_path.parent / movie["sheet"]
    check_sheet(sheet_path)
    with open(sheet_path, "rb") as f:
        frames = plistlib.load(f)["frames"]
    assert all(name.startswith(movie["movie"] + "_") for name in frames), sheet_path
    for layer in movie["layers"]:
        assert layer["image"] in frames, (movie_path, layer["image"])
        assert all(1 <= key["frame"] <= movie["frames"] for key in layer["keys"]), movie_path


def main(root):
    root = pathlib.Path(root)
    frames = sum(check_sheet(p) for p in sorted(root.glob("spritesheets/**/*.plist")))
    movies = sorted(root.glob("cutscenes/*.lwfdata/*.lwf"))
    assert len(movies) == 7, movies
    for path in movies:
        check_movie(path)
    for path in sorted(root.glob("particles/*.plist")):
        with open(path, "rb") as f:
            particle = plistlib.load(f)
        assert isinstance(particle["maxParticles"], int), path
        assert isinstance(particle["particleLifespan"], float), path
        with Image.open(path.parent / particle["textureFileName"]) as texture:
            assert texture.mode == "RGBA", path
    for path in sorted(root.glob("fonts/*.fnt")):
        page = next(line for line in path.read_text().splitlines() if line.startswith("page id"))
        with Image.open(path.parent / page.split('"')[1]) as image:
            assert image.getextrema()[3][1] == 255, path
    # The hub's buildings take the mouse on their drawn pixels alone: a clear corner, and drawn over
    # most of their box so a click on the building lands on it.
    for name in ["1", "2", "3", "shop", "entrance"]:
        with Image.open(root / f"TVL_menu_arena_{name}.png") as button:
            button = button.convert("RGBA")
            assert button.getpixel((0, 0)) == (0, 0, 0, 0), name
            drawn = sum(1 for alpha in button.getchannel("A").getdata() if alpha) / (button.width * button.height)
            assert drawn >= 0.5, f"TVL_menu_arena_{name}.png drawn over {drawn:.0%} of its box"
    print(f"{frames} frames in sheets and {len(movies)} movies read back")


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except (AssertionError, KeyError, OSError) as error:
        print(f"check failed: {error!r}")
        sys.exit(1)
