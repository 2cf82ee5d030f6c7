"""Where the program puts its hot-spots and controls on each picture (picture pixels:
left, top, width, height). The drawn buttons are placed from these rectangles, and the debug
overlay draws them."""

# Hot-spots: each lies on a drawn button.
HOTSPOTS = {
    "welcome": {"Next": (255, 450, 84, 23), "close": (50, 75, 16, 12)},
    "destination": {"Previous": (137, 449, 83, 24), "Next": (256, 450, 81, 23),
                    "change": (55, 219, 29, 20), "close": (48, 75, 19, 12)},
    "finished": {"Finish": (256, 450, 81, 24), "close": (48, 75, 19, 12)},
    "chooser": {"Confirm": (239, 399, 67, 21), "Cancel": (163, 400, 67, 18)},
    "quit": {"Yes": (258, 318, 80, 21), "No": (141, 318, 79, 22)},
}

# Areas where the program draws labels, bars and controls: kept plain in the pictures.
CONTROL_AREAS = {
    "welcome": {},
    "destination": {"path": (90, 222, 302, 27), "group": (89, 337, 303, 29),
                    "wait": (100, 276, 267, 20), "file": (105, 373, 267, 20),
                    "gauge": (115, 397, 247, 15)},
    "finished": {"wait": (100, 276, 267, 20)},
    "chooser": {"folder label": (91, 195, 285, 18), "drive box": (89, 210, 288, 22),
                "folder list": (89, 233, 289, 103), "figures": (89, 337, 290, 29),
                "gauge": (91, 370, 283, 11)},
    "quit": {},
}


def mirrored(rect, width=475):
    """The rectangle mirrored about the picture's vertical centre line."""
    x, y, w, h = rect
    return (width - x - w, y, w, h)


def vertical_union(a, b):
    """a widened vertically to also span b's rows, so paired buttons are drawn alike."""
    top = min(a[1], b[1])
    bottom = max(a[1] + a[3], b[1] + b[3])
    return (a[0], top, a[2], bottom - top)
