"""An RGBA picture on which shapes are drawn supersampled and text is drawn at its size.

Shapes are rasterised as coverage masks at SS times the size and box-reduced, which gives
clean anti-aliased curves; text is rendered directly at the picture's size so that the font's
hinting keeps small Persian glyphs crisp. Coordinates are picture pixels at 100%; a picture
drawn at another scale multiplies every coordinate, length and font size by it, so each scale
is drawn anew rather than stretched. A rectangle (x0, y0, x1, y1) covers the pixels x0..x1-1
and y0..y1-1 at 100%.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4


def scaled_length(length, scale):
    """A length at a scale, rounded to whole pixels with halves up, as the program rounds."""
    return math.floor(length * scale + 0.5)


class Masks:
    """Coverage masks (mode L, picture size) of simple shapes, placed in 100% coordinates."""

    def __init__(self, size, scale=1):
        self.size = size
        self.unit = SS * scale

    def _scaled(self, points):
        return [(x * self.unit, y * self.unit) for x, y in points]

    def _draw(self, paint):
        hi = Image.new("L", (self.size[0] * SS, self.size[1] * SS), 0)
        paint(ImageDraw.Draw(hi))
        return hi.reduce(SS)

    def rect(self, x0, y0, x1, y1, radius=0):
        k = self.unit
        box = [x0 * k, y0 * k, x1 * k - 1, y1 * k - 1]
        r = radius * k
        return self._draw(lambda d: d.rounded_rectangle(box, r, fill=255) if r > 0
                          else d.rectangle(box, fill=255))

    def rect_corners(self, x0, y0, x1, y1, radius, corners):
        """Rounded rectangle with only the named corners (tl, tr, br, bl) rounded."""
        out = self.rect(x0, y0, x1, y1, radius)
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        square = {"tl": (x0, y0, mx, my), "tr": (mx, y0, x1, my),
                  "br": (mx, my, x1, y1), "bl": (x0, my, mx, y1)}
        for name, quarter in square.items():
            if name not in corners:
                out = union(out, self.rect(*quarter))
        return out

    def ellipse(self, x0, y0, x1, y1):
        k = self.unit
        box = [x0 * k, y0 * k, x1 * k - 1, y1 * k - 1]
        return self._draw(lambda d: d.ellipse(box, fill=255))

    def circle(self, cx, cy, r):
        return self.ellipse(cx - r, cy - r, cx + r, cy + r)

    def polygon(self, points):
        return self._draw(lambda d: d.polygon(self._scaled(points), fill=255))

    def line(self, points, width):
        pts = self._scaled(points)
        w = max(1, round(width * self.unit))

        def paint(d):
            d.line(pts, fill=255, width=w, joint="curve")
            for x, y in pts:
                d.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=255)

        return self._draw(paint)

def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def sub(a, b):
    return ImageChops.subtract(a, b)


def scale(mask, factor):
    return mask.point(lambda v: round(v * factor))


def shift(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def blur(mask, radius):
    return mask.filter(ImageFilter.GaussianBlur(radius))


def _lut(stops):
    """Colour look-up of 256 entries from stops [(t, (r, g, b)), ...] with t in 0..1."""
    out = []
    for i in range(256):
        t = i / 255
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1 or (t1, c1) == stops[-1]:
                f = 0 if t1 == t0 else min(1, max(0, (t - t0) / (t1 - t0)))
                out.append(tuple(round(a + (b - a) * f) for a, b in zip(c0, c1)))
                break
    return out


def ramp_to_rgb(ramp, stops):
    """Colours an L image whose values run 0..255 along a gradient."""
    lut = _lut(stops)
    bands = [ramp.point([c[i] for c in lut]) for i in range(3)]
    return Image.merge("RGB", bands)


class Picture:
    def __init__(self, width, height, scale=1):
        """A picture of width x height at 100%, drawn at scale."""
        self.scale = scale
        self.size = (scaled_length(width, scale), scaled_length(height, scale))
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))
        self.masks = Masks(self.size, scale)

    # Paints -----------------------------------------------------------------------------
    def vgrad(self, y0, y1, stops):
        """Full-size RGB image shading from stops[0] at y0 to stops[-1] at y1."""
        return ramp_to_rgb(self._ramp(y0 * self.scale, y1 * self.scale, vertical=True), stops)

    def radial(self, cx, cy, r, stops):
        """Shading by distance from (cx, cy): stops[0] at the centre, stops[-1] at r and beyond."""
        cx, cy, r = cx * self.scale, cy * self.scale, r * self.scale
        # 256 x 256, 0 at the centre, 181 at radius 128 (255 in the corners): stretch to 255.
        base = Image.radial_gradient("L").point(lambda v: min(255, round(v * 255 / 181)))
        d = round(2 * r)
        disc = base.resize((d, d), Image.Resampling.BILINEAR)
        ramp = Image.new("L", self.size, 255)
        ramp.paste(disc, (round(cx - r), round(cy - r)))
        return ramp_to_rgb(ramp, stops)

    def _ramp(self, a, b, vertical):
        w, h = self.size
        n = h if vertical else w
        values = []
        for i in range(n):
            t = (i + 0.5 - a) / max(1e-6, b - a)
            values.append(round(255 * min(1, max(0, t))))
        line = Image.new("L", (1, n))
        line.putdata(values)
        if vertical:
            return line.resize((w, h), Image.Resampling.NEAREST)
        return line.transpose(Image.Transpose.ROTATE_90).transpose(
            Image.Transpose.FLIP_TOP_BOTTOM).resize((w, h), Image.Resampling.NEAREST)

    # Compositing --------------------------------------------------------------------------
    def fill(self, mask, paint, opacity=1.0):
        """Composites paint (an RGB tuple or a full-size RGB image) through mask."""
        if opacity < 1:
            mask = scale(mask, opacity)
        if isinstance(paint, tuple):
            layer = Image.new("RGBA", self.size, paint[:3] + (0,))
        else:
            layer = paint.convert("RGBA")
        layer.putalpha(mask)
        self.img.alpha_composite(layer)

    def shadow(self, mask, dx=0, dy=3, radius=4, opacity=0.35, colour=(5, 12, 28), clip=None):
        s = self.scale
        m = blur(shift(mask, round(dx * s), round(dy * s)), radius * s)
        if clip is not None:
            m = intersect(m, clip)
        self.fill(m, colour, opacity)

    def map_rgb(self, func):
        """Applies func to the RGB of every pixel, keeping alpha (used to dim a frame)."""
        r, g, b, a = self.img.split()
        rgb = Image.merge("RGB", (r, g, b))
        rgb = func(rgb)
        self.img = Image.merge("RGBA", (*rgb.split(), a))

    def alpha(self):
        return self.img.getchannel("A")

    # Text --------------------------------------------------------------------------------
    def text(self, xy, s, font, fill, anchor="la", opacity=1.0):
        """Draws a string; Persian runs are shaped right to left. Returns its ink box."""
        mask = Image.new("L", self.size, 0)
        if self.scale != 1:
            xy = (xy[0] * self.scale, xy[1] * self.scale)
            font = font.font_variant(size=scaled_length(font.size, self.scale))
        opts = text_options(s)
        ImageDraw.Draw(mask).text(xy, s, font=font, fill=255, anchor=anchor, **opts)
        self.fill(mask, fill, opacity)
        return ImageDraw.Draw(mask).textbbox(xy, s, font=font, anchor=anchor, **opts)


def is_rtl(s):
    return any("\u0600" <= ch <= "\u06ff" or "\ufb50" <= ch <= "\ufeff" for ch in s)


def text_options(s):
    return {"direction": "rtl", "language": "fa"} if is_rtl(s) else {}


def text_width(font, s):
    return font.getlength(s, **text_options(s))


def wrap(font, s, width):
    """Splits a paragraph into lines no wider than width, breaking at spaces."""
    lines, line = [], ""
    for word in s.split(" "):
        trial = word if not line else line + " " + word
        if line and text_width(font, trial) > width:
            lines.append(line)
            line = word
        else:
            line = trial
    if line:
        lines.append(line)
    return lines
