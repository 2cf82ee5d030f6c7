"""Two small pictures of the Windows regional settings, for the finished screen: Formats set
to Farsi, and the language for non-Unicode programs set to Arabic (Saudi Arabia)."""
from . import style as st

FACE = (236, 238, 242)
EDGE = (96, 106, 122)
TITLE_TOP = (62, 122, 204)
TITLE_BOTTOM = (24, 76, 160)
FIELD_EDGE = (128, 138, 152)
TAB_EDGE = (160, 168, 180)


def _window(pic, x0, y0, x1, y1, active_tab):
    m = pic.masks
    pic.shadow(m.rect(x0, y0, x1, y1, radius=4), dy=2, radius=2.5, opacity=0.3)
    pic.fill(m.rect(x0, y0, x1, y1, radius=4), EDGE)
    pic.fill(m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius=3), FACE)
    pic.fill(m.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 15, radius=3),
             pic.vgrad(y0 + 1, y0 + 15, [(0, TITLE_TOP), (1, TITLE_BOTTOM)]))
    pic.fill(m.rect(x0 + 1, y0 + 12, x1 - 1, y0 + 15), TITLE_BOTTOM)
    pic.text((x0 + 6, y0 + 8), "Region and Language", st.latin_bold(9), st.WHITE, anchor="lm")

    tabs = ["Formats", "Location", "Administrative"]
    x = x0 + 5
    font = st.latin(8)
    for name in tabs:
        w = font.getlength(name) + 8
        top = y0 + 19 if name == active_tab else y0 + 21
        fill = FACE if name == active_tab else (222, 226, 232)
        pic.fill(m.rect(x, top, x + w, y0 + 32, radius=2), TAB_EDGE)
        pic.fill(m.rect(x + 1, top + 1, x + w - 1, y0 + 33), fill)
        pic.text((x + w / 2, y0 + 27), name, font, st.INK if name == active_tab else st.INK_SOFT,
                 anchor="mm")
        x += w + 1
    pic.fill(m.rect(x0 + 4, y0 + 32, x1 - 4, y0 + 33), TAB_EDGE)
    # OK and Cancel in the bottom right corner.
    for i, name in enumerate(["Cancel", "OK"]):
        bx1 = x1 - 6 - i * 40
        pic.fill(m.rect(bx1 - 36, y1 - 17, bx1, y1 - 5, radius=2), FIELD_EDGE)
        pic.fill(m.rect(bx1 - 35, y1 - 16, bx1 - 1, y1 - 6, radius=1.5),
                 pic.vgrad(y1 - 16, y1 - 6, [(0, (252, 252, 252)), (1, (222, 226, 232))]))
        pic.text((bx1 - 18, y1 - 11), name, font, st.INK, anchor="mm")


def _combo(pic, x0, y0, x1, text, highlight):
    m = pic.masks
    y1 = y0 + 15
    if highlight:
        pic.fill(m.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, radius=4), st.GOLD)
        pic.fill(m.rect(x0 - 1.5, y0 - 1.5, x1 + 1.5, y1 + 1.5, radius=3), st.GOLD_LIGHT)
    pic.fill(m.rect(x0, y0, x1, y1), FIELD_EDGE)
    pic.fill(m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), st.WHITE)
    pic.fill(m.rect(x1 - 13, y0 + 1, x1 - 1, y1 - 1),
             pic.vgrad(y0, y1, [(0, (240, 242, 246)), (1, (214, 220, 228))]))
    cx, cy = x1 - 7, y0 + 7.5
    pic.fill(m.polygon([(cx - 3, cy - 1.5), (cx + 3, cy - 1.5), (cx, cy + 2)]), st.INK)
    pic.text((x0 + 4, y0 + 7.5), text, st.latin_bold(9), st.INK, anchor="lm")


def _badge(pic, cx, cy, digit):
    m = pic.masks
    pic.shadow(m.circle(cx, cy, 10), dy=1, radius=1.5, opacity=0.4)
    pic.fill(m.circle(cx, cy, 10), st.OUTLINE)
    pic.fill(m.circle(cx, cy, 9), pic.vgrad(cy - 9, cy + 9, [(0, st.GOLD_LIGHT), (1, st.GOLD)]))
    pic.text((cx, cy + 1), digit, st.sans_bold(13), st.NAVY_DEEP, anchor="mm")


def formats_window(pic, x0, y0, x1, y1):
    _window(pic, x0, y0, x1, y1, "Formats")
    font = st.latin(8)
    pic.text((x0 + 8, y0 + 44), "Format:", font, st.INK, anchor="ls")
    _combo(pic, x0 + 8, y0 + 49, x1 - 8, "Farsi", highlight=True)
    pic.text((x0 + 8, y0 + 80), "Date and time formats", font, st.INK_SOFT, anchor="ls")
    for i in range(2):
        pic.fill(pic.masks.rect(x0 + 8, y0 + 85 + i * 8, x1 - 40 - i * 30, y0 + 89 + i * 8,
                                radius=2), (206, 212, 222))
    _badge(pic, x1 - 4, y0 + 5, "۱")


def non_unicode_window(pic, x0, y0, x1, y1):
    _window(pic, x0, y0, x1, y1, "Administrative")
    font = st.latin(8)
    pic.text((x0 + 8, y0 + 44), "Language for non-Unicode programs:", font, st.INK,
             anchor="ls")
    _combo(pic, x0 + 8, y0 + 49, x1 - 8, "Arabic (Saudi Arabia)", highlight=True)
    pic.text((x0 + 8, y0 + 80), "Current system locale", font, st.INK_SOFT, anchor="ls")
    for i in range(2):
        pic.fill(pic.masks.rect(x0 + 8, y0 + 85 + i * 8, x1 - 30 - i * 40, y0 + 89 + i * 8,
                                radius=2), (206, 212, 222))
    _badge(pic, x1 - 4, y0 + 5, "۲")
