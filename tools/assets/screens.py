"""The screen pictures, each drawn at a scale (1 is 100%)."""
from . import style as st
from .canvas import sub, text_width, wrap
from .frame import (CONTENT, EMPTY, GREYED, PRIMARY, SECONDARY, WIDTH, button, dim,
                    draw_frame, new_picture)
from .layout import HOTSPOTS, mirrored, vertical_union
from .regional import formats_window, non_unicode_window

NEXT_STEP = "مرحله بعد"
PREVIOUS_STEP = "مرحله قبل"
RIGHT = CONTENT[2] - 22  # right margin of right-to-left text in the content panel


def paragraph(pic, text, font, fill, right, top, width, leading):
    """Draws right-to-left text wrapped to width, right-aligned; returns the y below it."""
    y = top
    for line in wrap(font, text, width):
        pic.text((right, y), line, font, fill, anchor="ra")
        y += leading
    return y


def runs_from_right(pic, right, baseline, runs, fill):
    """One right-to-left line drawn in pieces from its right end, each (text, font) in its own
    font: the Arabic fonts have no brackets. A bracket is given as it looks: the opening one of
    a Persian parenthesis stands on the right and looks like ")"."""
    for text, font in runs:
        pic.text((right, baseline), text, font, fill, anchor="rs")
        right -= text_width(font, text)


def welcome(scale):
    pic = new_picture(scale)
    draw_frame(pic)
    m = pic.masks
    spots = HOTSPOTS["welcome"]

    pic.text((WIDTH / 2, 160), "به برنامه نصب ورکالیندکس خوش آمدید", st.sans_bold(17),
             st.NAVY, anchor="ms")
    pic.text((WIDTH / 2, 184), "این برنامه ورکالیندکس را روی رایانه شما نصب می‌کند",
             st.sans(12), st.INK_SOFT, anchor="ms")

    # The legal notice, on a warm card with a red edge at its right.
    card = (58, 204, 418, 398)
    pic.shadow(m.rect(*card, radius=10), dy=2, radius=3, opacity=0.22)
    pic.fill(m.rect(*card, radius=10), (214, 196, 186))
    body = m.rect(card[0] + 1, card[1] + 1, card[2] - 1, card[3] - 1, radius=9)
    pic.fill(body, pic.vgrad(card[1], card[3], [(0, (255, 251, 246)), (1, (250, 240, 232))]))
    edge = sub(body, m.rect(card[0], card[1], card[2] - 5, card[3]))
    pic.fill(edge, pic.vgrad(card[1], card[3], [(0, (222, 60, 60)), (1, (160, 20, 30))]))

    warn_right = card[2] - 22
    tri = [(warn_right - 9, 222), (warn_right, 238), (warn_right - 18, 238)]
    pic.fill(m.polygon(tri), st.WARNING_RED)
    pic.fill(m.rect(warn_right - 10, 226.5, warn_right - 8, 233), st.WHITE)
    pic.fill(m.rect(warn_right - 10, 234.5, warn_right - 8, 236.5), st.WHITE)
    pic.text((warn_right - 26, 238), "هشدار", st.sans_bold(19), st.WARNING_RED, anchor="rs")
    pic.fill(m.rect(card[0] + 22, 250, warn_right, 251), (226, 196, 186))

    notice = ("این نرم‌افزار از حمایت قانونی حقوق پدیدآورندگان خود برخوردار است. "
              "هرگونه کپی‌برداری، تکثیر یا توزیع تمام یا بخشی از آن بدون اجازه "
              "پدیدآورندگان ممنوع است و پیگرد قانونی دارد.")
    paragraph(pic, notice, st.naskh(15), st.INK, warn_right, 262, warn_right - card[0] - 22, 29)

    pic.text((WIDTH / 2, 426), "برای ادامه، دکمه «مرحله بعد» را بزنید", st.sans(12),
             st.INK_SOFT, anchor="ms")

    button(pic, spots["Next"], NEXT_STEP, PRIMARY, arrow="left")
    button(pic, mirrored(spots["Next"]), "", EMPTY)
    return pic, ()


def grey_box(pic, rect):
    """A flat light grey field (the program writes a label on it) with a thin frame."""
    m = pic.masks
    x0, y0, x1, y1 = rect
    pic.fill(m.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 2, radius=6), st.WHITE, 0.9)
    pic.fill(m.rect(x0, y0, x1, y1, radius=5), (138, 146, 160))
    pic.fill(m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius=4), st.PATH_BOX)


def folder_icon(pic, x, y, colour=st.GOLD, dark=st.GOLD_DARK):
    """A 16 x 12 folder glyph with its top-left corner at (x, y)."""
    m = pic.masks
    pic.fill(m.rect(x, y, x + 7, y + 4, radius=1.5), dark)
    pic.fill(m.rect(x, y + 2, x + 16, y + 12, radius=1.5), dark)
    pic.fill(m.rect(x + 1, y + 3, x + 15, y + 11, radius=1),
             pic.vgrad(y + 3, y + 11, [(0, st.GOLD_LIGHT), (1, colour)]))


def destination(scale):
    pic = new_picture(scale)
    draw_frame(pic)
    m = pic.masks
    spots = HOTSPOTS["destination"]

    pic.text((RIGHT, 158), "ورکالیندکس در مسیر زیر نصب می‌شود", st.sans_bold(14), st.NAVY,
             anchor="rs")
    pic.text((RIGHT, 180), "برای تغییر مسیر، دکمه سه‌نقطه کنار آن را بزنید.",
             st.sans(11), st.INK_SOFT, anchor="rs")

    # Installation path: heading, grey box, and the "..." button at its left.
    folder_icon(pic, 378, 196)
    pic.text((370, 210), "مسیر نصب", st.sans_bold(14), st.NAVY, anchor="rs")
    grey_box(pic, (88, 219, 396, 252))
    change = spots["change"]
    button(pic, change, "", SECONDARY)
    cx = change[0] + change[2] / 2
    cy = change[1] + change[3] / 2 + 0.5
    for dx in (-6, 0, 6):
        pic.fill(m.circle(cx + dx, cy, 1.7), st.WHITE)

    # Program group: heading and grey box.
    group_mark(pic, 378, 310)
    pic.text((370, 326), "گروه برنامه", st.sans_bold(14), st.NAVY, anchor="rs")
    grey_box(pic, (87, 334, 396, 369))

    previous = vertical_union(spots["Previous"], spots["Next"])
    following = vertical_union(spots["Next"], spots["Previous"])
    button(pic, previous, PREVIOUS_STEP, SECONDARY, arrow="right")
    button(pic, following, NEXT_STEP, PRIMARY, arrow="left")
    return pic, (st.PATH_BOX,)


def group_mark(pic, x, y):
    """A 16 x 14 glyph of stacked menu entries, for the program group heading."""
    m = pic.masks
    for i in range(3):
        top = y + i * 5
        pic.fill(m.rect(x, top, x + 4, top + 4, radius=1), st.GOLD_DARK)
        pic.fill(m.rect(x + 6, top + 1, x + 16, top + 3, radius=1), st.TEAL)


def finished(scale):
    pic = new_picture(scale)
    draw_frame(pic)
    m = pic.masks
    spots = HOTSPOTS["finished"]

    # Gold badge with a tick beside the congratulation.
    bx, by = RIGHT - 11, 148
    pic.shadow(m.circle(bx, by, 12), dy=2, radius=2, opacity=0.35)
    pic.fill(m.circle(bx, by, 12), st.OUTLINE)
    pic.fill(m.circle(bx, by, 11), pic.vgrad(by - 11, by + 11, [(0, st.GOLD_LIGHT),
                                                                (1, st.GOLD_DARK)]))
    pic.fill(m.line([(bx - 5, by), (bx - 1.5, by + 4), (bx + 5.5, by - 4)], 2.4), st.NAVY_DEEP)
    pic.text((RIGHT - 30, 157), "تبریک!", st.sans_bold(20), st.NAVY, anchor="rs")
    pic.text((RIGHT, 184), "ورکالیندکس با موفقیت روی رایانه شما نصب شد.", st.sans_bold(13),
             st.TEAL, anchor="rs")
    pic.fill(m.rect(CONTENT[0] + 22, 194, RIGHT, 195), (208, 216, 226))

    small = st.sans(12)
    pic.text((RIGHT, 214), "برای نمایش درست متن‌های فارسی، تنظیمات منطقه‌ای ویندوز را"
             " تغییر دهید:", small, st.INK, anchor="rs")
    pic.text((RIGHT, 236), "۱. قالب‌ها را روی فارسی بگذارید.", small, st.INK, anchor="rs")
    # "۲. زبان برنامه‌های غیریونیکد را روی عربی (عربستان سعودی) بگذارید."
    bracket = st.latin(12)
    runs_from_right(pic, RIGHT, 256, [("۲. زبان برنامه‌های غیریونیکد را روی عربی ", small),
                                      (")", bracket), ("عربستان سعودی", small), ("(", bracket),
                                      (" بگذارید.", small)], st.INK)

    formats_window(pic, 250, 304, 426, 432)
    non_unicode_window(pic, 50, 304, 226, 432)

    button(pic, spots["Finish"], "پایان", PRIMARY)
    return pic, ()


def modal_backdrop(bottom_labels, bottom_kind, scale):
    """The frame dimmed behind a modal panel, with its bottom bar buttons in the given state."""
    pic = new_picture(scale)
    shape = draw_frame(pic, setup_icon=False)
    left, right = (137, 449, 83, 24), (256, 449, 81, 24)
    arrows = ("right", "left") if bottom_labels[0] else (None, None)
    button(pic, left, bottom_labels[0], bottom_kind, arrow=arrows[0])
    button(pic, right, bottom_labels[1], bottom_kind, arrow=arrows[1])
    dim(pic)
    return pic, shape


def panel(pic, rect, title, clip, icon=None):
    """A raised dialog panel with a teal title strip; returns the body's top."""
    m = pic.masks
    x0, y0, x1, y1 = rect
    outer = m.rect(x0, y0, x1, y1, radius=12)
    pic.shadow(outer, dy=4, radius=6, opacity=0.6, clip=clip)
    pic.fill(outer, st.OUTLINE)
    pic.fill(m.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius=11), st.GOLD)
    body = m.rect(x0 + 2.5, y0 + 2.5, x1 - 2.5, y1 - 2.5, radius=9.5)
    pic.fill(body, st.CHOOSER_FIELD)
    strip_bottom = y0 + 30
    strip = m.rect(x0 + 2.5, y0 + 2.5, x1 - 2.5, strip_bottom)
    strip = m.rect_corners(x0 + 2.5, y0 + 2.5, x1 - 2.5, strip_bottom, 9.5, ("tl", "tr"))
    pic.fill(strip, pic.vgrad(y0, strip_bottom, [(0, st.TEAL_LIGHT), (0.5, st.TEAL),
                                                 (1, (12, 78, 100))]))
    pic.fill(m.rect(x0 + 2.5, strip_bottom, x1 - 2.5, strip_bottom + 1), st.GOLD, 0.9)
    pic.shadow(m.rect(x0, strip_bottom - 6, x1, strip_bottom + 1), dy=2, radius=2,
               opacity=0.25, clip=sub(body, strip))
    title_right = x1 - 16
    if icon:
        icon(pic, x1 - 32, (y0 + strip_bottom) / 2 - 6)
        title_right = x1 - 40
    pic.text((title_right, (y0 + strip_bottom) / 2 + 1), title, st.sans_bold(14), st.WHITE,
             anchor="rm")
    return strip_bottom + 1


def chooser(scale):
    pic, shape = modal_backdrop((PREVIOUS_STEP, NEXT_STEP), GREYED, scale)
    spots = HOTSPOTS["chooser"]
    panel(pic, (70, 134, 406, 434), "مسیر نصب", shape, icon=folder_icon)
    pic.text((386, 183), "شاخه‌ای را برای نصب برگزینید", st.sans(11), st.INK_SOFT,
             anchor="rs")
    # A faint frame around the area where the program places its drive box, folder list,
    # figures and bar; the area itself stays flat.
    m = pic.masks
    area = (84, 190, 384, 387)
    pic.fill(sub(m.rect(*area, radius=6),
                 m.rect(area[0] + 1, area[1] + 1, area[2] - 1, area[3] - 1, radius=5)),
             (196, 206, 220))
    confirm = vertical_union(spots["Confirm"], spots["Cancel"])
    cancel = vertical_union(spots["Cancel"], spots["Confirm"])
    button(pic, confirm, "تأیید", PRIMARY)
    button(pic, cancel, "انصراف", SECONDARY)
    return pic, (st.CHOOSER_FIELD,)


def quit_(scale, consequence=True):
    """The quit confirmation; without the consequence line once the installation is whole."""
    pic, shape = modal_backdrop(("", ""), EMPTY, scale)
    m = pic.masks
    spots = HOTSPOTS["quit"]
    top = panel(pic, (112, 204, 364, 356), "خروج از برنامه نصب", shape)
    # Question mark badge at the right of the question.
    bx, by = 330, top + 30
    pic.fill(m.circle(bx, by, 14), st.OUTLINE)
    pic.fill(m.circle(bx, by, 13), pic.vgrad(by - 13, by + 13, [(0, st.GOLD_LIGHT),
                                                                (1, st.GOLD_DARK)]))
    pic.text((bx, by + 1), "؟", st.sans_bold(20), st.NAVY_DEEP, anchor="mm")
    pic.text((308, top + 28), "آیا می‌خواهید از برنامه نصب", st.sans_bold(13), st.NAVY,
             anchor="rs")
    pic.text((308, top + 48), "خارج شوید؟", st.sans_bold(13), st.NAVY, anchor="rs")
    if consequence:
        pic.text((308, top + 70), "نصب ورکالیندکس کامل نخواهد شد.", st.sans(11),
                 st.INK_SOFT, anchor="rs")
    yes = vertical_union(spots["Yes"], spots["No"])
    no = vertical_union(spots["No"], spots["Yes"])
    button(pic, yes, "بله", PRIMARY)
    button(pic, no, "خیر", SECONDARY)
    return pic, ()

