"""Checks a written picture against what the program relies on."""
from PIL import Image

from . import style as st
from .canvas import scaled_length
from .gifpalette import SILVER, TRANSPARENT_INDEX
from .layout import CONTROL_AREAS, HOTSPOTS

SIZE = (475, 482)

# Areas that must be one exact flat colour: the grey boxes under the destination's labels,
# and the chooser's field behind its controls.
FLAT_AREAS = {
    "destination": [(CONTROL_AREAS["destination"]["path"], st.PATH_BOX),
                    (CONTROL_AREAS["destination"]["group"], st.PATH_BOX)],
    "chooser": [((89, 195, 290, 187), st.CHOOSER_FIELD)],
}


def scaled_rect(rect, scale):
    """A rectangle at 100% at a scale, its edges rounded as the program rounds them."""
    x, y, w, h = rect
    left, top = scaled_length(x, scale), scaled_length(y, scale)
    return (left, top, scaled_length(x + w, scale) - left, scaled_length(y + h, scale) - top)


def check_picture(path, name, scale=1):
    """Returns (problems, facts) for the GIF at path, drawn at scale."""
    problems = []
    im = Image.open(path)
    if im.format != "GIF" or im.mode != "P":
        problems.append(f"not a palette GIF ({im.format}, {im.mode})")
    if im.size != tuple(scaled_length(n, scale) for n in SIZE):
        problems.append(f"size {im.size}")
    palette = im.getpalette()
    entries = [tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)]
    if len(entries) > 256:
        problems.append(f"{len(entries)} palette entries")
    if im.info.get("transparency") != TRANSPARENT_INDEX:
        problems.append(f"transparent index {im.info.get('transparency')}")
    used = {i for _, i in im.getcolors(256)}
    visible = used - {TRANSPARENT_INDEX}
    silver = [i for i in visible if entries[i] == SILVER]
    if silver:
        problems.append(f"silver in visible entries {silver}")
    px = im.load()
    w, h = im.size
    for corner in [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]:
        if px[corner] != TRANSPARENT_INDEX:
            problems.append(f"corner {corner} is not transparent")
    for spot, rect in HOTSPOTS[name].items():
        x, y, sw, sh = scaled_rect(rect, scale)
        holes = sum(px[i, j] == TRANSPARENT_INDEX for i in range(x, x + sw)
                    for j in range(y, y + sh))
        if holes:
            problems.append(f"hot-spot {spot} has {holes} see-through pixels")
    for rect, colour in FLAT_AREAS.get(name, []):
        x, y, aw, ah = scaled_rect(rect, scale)
        off = sum(entries[px[i, j]] != colour for i in range(x, x + aw)
                  for j in range(y, y + ah))
        if off:
            problems.append(f"{off} pixels differ from {colour} in {(x, y, aw, ah)}")
    # Where the program draws its labels and bars on the bare panel, nothing may be drawn:
    # every pixel stays light.
    for area, rect in CONTROL_AREAS[name].items():
        x, y, aw, ah = scaled_rect(rect, scale)
        dark = sum(_luminance(entries[px[i, j]]) < 200 for i in range(x, x + aw)
                   for j in range(y, y + ah))
        if dark:
            problems.append(f"{dark} dark pixels in the {area} area")
    # Edge pixels next to see-through ones must be dark: no light halo around the shape.
    light_edges = 0
    for j in range(h):
        for i in range(w):
            if px[i, j] == TRANSPARENT_INDEX:
                continue
            near = [(i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)]
            if any(0 <= a < w and 0 <= b < h and px[a, b] == TRANSPARENT_INDEX
                   for a, b in near):
                if _luminance(entries[px[i, j]]) > 110:
                    light_edges += 1
    if light_edges:
        problems.append(f"{light_edges} light pixels on the see-through edge")
    facts = {"entries": len(entries), "visible colours": len(visible),
             "transparent index": im.info.get("transparency")}
    return problems, facts


def _luminance(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b
