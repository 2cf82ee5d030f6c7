"""The frame every picture shares: emblem, top bar, content panel, header strip, bottom bar,
and the drawn buttons."""
from PIL import Image

from . import style as st
from .canvas import Picture, intersect, sub, union

WIDTH, HEIGHT = 475, 482
CX = WIDTH / 2

BAR = (28, 68, 447, 94)
PANEL = (36, 90, 439, 482)
HEADER = (37, 94, 438, 126)
CONTENT = (37, 126, 438, 440)
BOTTOM = (37, 440, 438, 481)
EMBLEM = (CX, 58, 50)  # centre x, centre y, radius
CLOSE = (48, 74, 67, 88)
SETUP_ICON = (408, 74, 427, 88)


def silhouette(pic):
    m = pic.masks
    return union(m.rect(*BAR, radius=13),
                 m.rect_corners(*PANEL, radius=18, corners=("bl", "br")),
                 m.circle(EMBLEM[0], EMBLEM[1], EMBLEM[2]))


def draw_frame(pic, setup_icon=True):
    m = pic.masks
    shape = silhouette(pic)
    pic.fill(shape, st.OUTLINE)

    # Content panel: light body, teal header strip, navy bottom bar.
    inner = m.rect_corners(PANEL[0] + 1, PANEL[1], PANEL[2] - 1, PANEL[3] - 1, 17,
                           ("bl", "br"))
    pic.fill(inner, pic.vgrad(CONTENT[1], CONTENT[3], [(0, st.PANEL_TOP),
                                                        (1, st.PANEL_BOTTOM)]))
    header = m.rect(*HEADER)
    pic.fill(header, pic.vgrad(HEADER[1], HEADER[3], [(0, st.TEAL_LIGHT), (0.45, st.TEAL),
                                                      (1, (12, 78, 100))]))
    pic.fill(m.rect(HEADER[0], HEADER[3] - 1, HEADER[2], HEADER[3]), st.GOLD, 0.9)
    # Soft shade under the header and over the bottom bar, inside the panel only.
    pic.shadow(m.rect(CONTENT[0] - 4, CONTENT[1] - 6, CONTENT[2] + 4, CONTENT[1]), dy=2,
               radius=3, opacity=0.35, clip=inner)
    bottom = intersect(m.rect(*BOTTOM), inner)
    pic.shadow(m.rect(BOTTOM[0] - 4, BOTTOM[1], BOTTOM[2] + 4, BOTTOM[3] + 6), dy=-2,
               radius=3, opacity=0.25, clip=inner)
    pic.fill(bottom, pic.vgrad(BOTTOM[1], BOTTOM[3], [(0, st.NAVY), (1, st.NAVY_DEEP)]))
    pic.fill(m.rect(BOTTOM[0], BOTTOM[1], BOTTOM[2], BOTTOM[1] + 1), st.GOLD, 0.9)

    # Top bar, lying across the top of the panel.
    bar = m.rect(*BAR, radius=13)
    pic.shadow(bar, dy=3, radius=3, opacity=0.45, clip=inner)
    pic.fill(m.rect(BAR[0], BAR[1], BAR[2], BAR[3], radius=13), st.OUTLINE)
    bar_in = m.rect(BAR[0] + 1, BAR[1] + 1, BAR[2] - 1, BAR[3] - 1, radius=12)
    pic.fill(bar_in, pic.vgrad(BAR[1], BAR[3], [(0, (58, 110, 172)), (0.4, st.BLUE),
                                                (1, st.NAVY_DEEP)]))
    trim = sub(m.rect(BAR[0] + 3, BAR[1] + 3, BAR[2] - 3, BAR[3] - 3, radius=10),
               m.rect(BAR[0] + 4, BAR[1] + 4, BAR[2] - 4, BAR[3] - 4, radius=9))
    pic.fill(trim, st.GOLD, 0.55)

    close_button(pic, dim=False)
    if setup_icon:
        setup_mark(pic)

    pic.text((HEADER[2] - 14, (HEADER[1] + HEADER[3]) / 2), "برنامه نصب", st.sans_bold(15),
             st.WHITE, anchor="rm")
    pic.text((HEADER[0] + 14, (HEADER[1] + HEADER[3]) / 2 + 1), "Vorkalindex",
             st.latin_bold(11), st.GOLD_LIGHT, anchor="lm")

    emblem(pic, *EMBLEM, clip=shape)
    return shape


def close_button(pic, dim):
    m = pic.masks
    x0, y0, x1, y1 = CLOSE
    pic.fill(m.rect(x0, y0, x1, y1, radius=4), st.OUTLINE)
    body = m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius=3)
    pic.fill(body, pic.vgrad(y0, y1, [(0, (226, 98, 88)), (1, (140, 28, 34))]))
    pic.fill(m.rect(x0 + 2, y0 + 1, x1 - 2, (y0 + y1) / 2, radius=2), st.WHITE, 0.18)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    d = 3.2
    cross = union(m.line([(cx - d, cy - d), (cx + d, cy + d)], 1.7),
                  m.line([(cx - d, cy + d), (cx + d, cy - d)], 1.7))
    pic.fill(cross, st.WHITE)


def setup_mark(pic):
    """A small, inert box-with-arrow mark at the bar's right end."""
    m = pic.masks
    x0, y0, x1, y1 = SETUP_ICON
    pic.fill(m.rect(x0, y0, x1, y1, radius=4), st.OUTLINE)
    pic.fill(m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius=3),
             pic.vgrad(y0, y1, [(0, st.GOLD_LIGHT), (0.5, st.GOLD), (1, st.GOLD_DARK)]))
    cx = (x0 + x1) / 2
    tray = m.line([(cx - 5, y1 - 5), (cx - 5, y1 - 3.5), (cx + 5, y1 - 3.5), (cx + 5, y1 - 5)],
                  1.4)
    arrow = union(m.line([(cx, y0 + 3), (cx, y1 - 7)], 1.5),
                  m.polygon([(cx - 3.2, y1 - 8), (cx + 3.2, y1 - 8), (cx, y1 - 5)]))
    pic.fill(union(tray, arrow), st.NAVY_DEEP)


def emblem(pic, cx, cy, r, clip=None):
    """The product's round emblem: a gold ring around a deep teal disc with a faceted V mark
    and a small diamond spark. Small sizes get a relatively thicker ring and larger mark."""
    m = pic.masks
    u = r / 50
    edge = max(1.2 * u, 0.7)
    ring = max(4.3 * u, 1.3)
    outer = m.circle(cx, cy, r)
    if clip is not None:
        pic.shadow(outer, dy=3, radius=4, opacity=0.5, clip=sub(clip, outer))
    pic.fill(outer, st.OUTLINE)
    pic.fill(m.circle(cx, cy, r - edge),
             pic.vgrad(cy - r, cy + r, [(0, st.GOLD_LIGHT), (0.35, st.GOLD),
                                        (0.75, st.GOLD_DARK), (1, (200, 150, 60))]))
    pic.fill(m.circle(cx, cy, r - edge - ring), st.OUTLINE)
    disc = m.circle(cx, cy, r - 2 * edge - ring)
    pic.fill(disc, pic.radial(cx - 10 * u, cy - 14 * u, r * 1.25,
                              [(0, (72, 170, 182)), (0.35, st.TEAL), (0.7, st.NAVY),
                               (1, st.NAVY_DEEP)]))

    k = u * (1.15 if r < 20 else 1.0)

    def p(x, y):
        return (cx + x * k, cy + y * k)

    # The V: two blades meeting at the bottom, lit from the left.
    left = m.polygon([p(-27, -19), p(-15, -19), p(0, 11), p(0, 27)])
    right = m.polygon([p(15, -19), p(27, -19), p(0, 27), p(0, 11)])
    pic.shadow(union(left, right), dy=max(1, round(2 * u)), radius=max(0.6, 2 * u),
               opacity=0.5, clip=disc)
    pic.fill(left, pic.vgrad(cy - 19 * k, cy + 27 * k, [(0, st.GOLD_LIGHT), (1, st.GOLD)]))
    pic.fill(right, pic.vgrad(cy - 19 * k, cy + 27 * k, [(0, st.GOLD), (1, st.GOLD_DARK)]))
    spark = m.polygon([p(0, -21), p(6.5, -11), p(0, -1), p(-6.5, -11)])
    pic.fill(spark, pic.vgrad(cy - 21 * k, cy - 1 * k, [(0, st.WHITE), (1, (150, 226, 230))]))
    # Glass sheen on the upper half of the disc.
    sheen = intersect(disc, m.ellipse(cx - 34 * u, cy - 44 * u, cx + 34 * u, cy - 2 * u))
    pic.fill(sheen, pic.vgrad(cy - 44 * u, cy - 2 * u, [(0, st.WHITE), (1, st.TEAL)]), 0.16)


def icon_image(size):
    """The emblem alone on a transparent square, for the program icon."""
    pic = Picture(size, size)
    margin = 0.5 if size <= 16 else size / 32
    emblem(pic, size / 2, size / 2, size / 2 - margin)
    return pic.img


PRIMARY, SECONDARY, GREYED, EMPTY = "primary", "secondary", "greyed", "empty"


def button(pic, rect, label, kind, font_px=13, arrow=None):
    """A drawn push button covering rect (x, y, w, h) exactly. arrow "left" puts a chevron
    at the left end (forward, in right-to-left reading), "right" one at the right end."""
    m = pic.masks
    x, y, w, h = rect
    x0, y0, x1, y1 = x, y, x + w, y + h
    r = min(7, h / 2 - 3)
    outer = m.rect(x0, y0, x1, y1, radius=r)
    pic.shadow(outer, dy=2, radius=1.6, opacity=0.45, clip=sub(pic.alpha(), outer))
    pic.fill(outer, st.OUTLINE)
    body = m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius=r - 1)
    if kind == PRIMARY:
        stops = [(0, st.GOLD_LIGHT), (0.5, st.GOLD), (1, st.GOLD_DARK)]
        ink = st.NAVY_DEEP
    elif kind in (SECONDARY, EMPTY):
        stops = [(0, (84, 176, 188)), (0.5, st.TEAL), (1, (10, 70, 88))]
        ink = st.WHITE
    else:
        stops = [(0, (176, 182, 190)), (1, (128, 134, 144))]
        ink = (206, 210, 216)
    pic.fill(body, pic.vgrad(y0, y1, stops))
    if kind != GREYED:
        gloss = intersect(body, m.rect(x0 + 1, y0 + 1, x1 - 1, y0 + h * 0.5))
        pic.fill(gloss, st.WHITE, 0.22)
    cx, cy = x0 + w / 2, y0 + h / 2
    if arrow:
        side = -1 if arrow == "left" else 1
        tip = cx + side * (w / 2 - 8)
        back = tip - side * 4
        pic.fill(m.line([(back, cy - 4), (tip, cy), (back, cy + 4)], 2), ink)
        cx -= side * 4
    if label:
        font = st.sans_bold(font_px)
        if kind == GREYED:
            pic.text((cx, cy + 1), label, font, (240, 242, 246), anchor="mm")
        pic.text((cx, cy), label, font, ink, anchor="mm")


def dim(pic):
    """Darkens and mutes everything drawn so far, for the frame behind a modal panel."""
    def mute(rgb):
        grey = rgb.convert("L").convert("RGB")
        mixed = Image.blend(rgb, grey, 0.35)
        return Image.blend(mixed, Image.new("RGB", rgb.size, (16, 24, 40)), 0.5)
    pic.map_rgb(mute)


def new_picture(scale):
    return Picture(WIDTH, HEIGHT, scale)
