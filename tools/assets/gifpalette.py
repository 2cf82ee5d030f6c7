"""Turns a finished RGBA picture into a 256-colour GIF with one transparent index.

Visible pixels get up to 255 palette entries, chosen and dithered by libimagequant; index
255 is the transparent one. Partly covered edge pixels are laid over a dark outline colour
rather than over the background, so the see-through edge shows no light halo; pixels under
half covered become transparent.
"""
from PIL import Image

TRANSPARENT_INDEX = 255
# The window's colour key: no visible pixel may have it. The transparent entry carries it on
# purpose, so a viewer that ignores GIF transparency still lets the window see through there.
SILVER = (192, 192, 192)
NEAR_SILVER = (193, 193, 193)


def to_gif_image(rgba, edge_colour, exact_colours=()):
    """Returns a P image: the visible shape in at most 255 colours, index 255 transparent.

    exact_colours are flat fills that must keep their exact value: the palette entry
    nearest to each is set to it.
    """
    visible = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    hidden = visible.point(lambda v: 255 - v)
    flat = Image.new("RGBA", rgba.size, edge_colour + (255,))
    flat.alpha_composite(rgba)
    rgb = flat.convert("RGB")
    rgb.paste(edge_colour, mask=hidden)

    mapped = rgb.quantize(colors=255, method=Image.Quantize.LIBIMAGEQUANT,
                          dither=Image.Dither.FLOYDSTEINBERG)
    pal = mapped.getpalette()
    entries = [tuple(pal[i:i + 3]) for i in range(0, 3 * 255, 3)]
    entries += [entries[0]] * (255 - len(entries))
    for colour in exact_colours:
        nearest = min(range(255), key=lambda i: _distance(entries[i], colour))
        if _distance(entries[nearest], colour) > 12:
            raise ValueError(f"no palette entry close to {colour}")
        entries[nearest] = tuple(colour)
    entries = [NEAR_SILVER if c == SILVER else c for c in entries]

    mapped.paste(TRANSPARENT_INDEX, mask=hidden)
    mapped.putpalette([v for c in entries + [SILVER] for v in c])
    mapped.info["transparency"] = TRANSPARENT_INDEX
    return mapped


def _distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b))


def save_gif(p_image, path):
    p_image.save(path, format="GIF", transparency=TRANSPARENT_INDEX, optimize=False)
