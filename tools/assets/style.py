"""Colours and fonts shared by every picture."""
from PIL import ImageFont

NOTO = "/usr/share/fonts/truetype/noto/"

# Deep blue and teal, with gold for accents and primary buttons.
OUTLINE = (9, 20, 44)
NAVY_DEEP = (12, 30, 64)
NAVY = (20, 48, 96)
BLUE = (30, 78, 140)
TEAL = (20, 112, 132)
TEAL_LIGHT = (56, 160, 172)
GOLD_DARK = (150, 104, 30)
GOLD = (214, 166, 64)
GOLD_LIGHT = (250, 222, 150)
INK = (26, 36, 56)
INK_SOFT = (74, 86, 108)
WARNING_RED = (196, 28, 36)
PANEL_TOP = (250, 251, 253)
PANEL_BOTTOM = (232, 238, 244)
# Flat colour behind the folder chooser's controls, so labels drawn there blend in.
CHOOSER_FIELD = (241, 244, 248)
PATH_BOX = (209, 209, 209)
WHITE = (255, 255, 255)


def _font(name, px):
    return ImageFont.truetype(NOTO + name, px, layout_engine=ImageFont.Layout.RAQM)


def sans(px):
    return _font("NotoSansArabic-Regular.ttf", px)


def sans_bold(px):
    return _font("NotoSansArabic-Bold.ttf", px)


def naskh(px):
    return _font("NotoNaskhArabic-Regular.ttf", px)


def latin(px):
    return _font("NotoSans-Regular.ttf", px)


def latin_bold(px):
    return _font("NotoSans-Bold.ttf", px)
