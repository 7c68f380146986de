"""Writes the arena button's pixel-test pictures with Pillow: one RGBA picture
with known opaque pixels and the same size in RGB, grey and palette form, and
a file that is no picture at all."""
import sys
from pathlib import Path

from PIL import Image

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)

rgba = Image.new("RGBA", (4, 4), (0, 0, 0, 0))
rgba.putpixel((3, 0), (255, 0, 0, 255))  # top right
rgba.putpixel((0, 2), (0, 0, 0, 1))  # barely there still counts
rgba.save(out / "rgba.png")
rgba.convert("RGB").save(out / "rgb.png")
rgba.convert("L").save(out / "grey.png")
rgba.convert("LA").save(out / "grey_alpha.png")
rgba.convert("RGB").convert("P").save(out / "palette.png")
(out / "broken.png").write_bytes(b"\x89PNG\r\n\x1a\n" + b"\x00" * 10)
