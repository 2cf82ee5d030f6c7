"""Where the program puts its hot-spots and controls on each picture (picture pixels:
left, top, width, height), read from assets/geometry.txt, which the program and the tests read
too. The drawn buttons are placed from these rectangles, and the debug overlay draws them."""
import os

GEOMETRY_FILE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "geometry.txt")


def read_geometry(path=GEOMETRY_FILE):
    """{screen: {field: (left, top, width, height)}} in client pixels of each screen."""
    geometry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                screen, field, *rect = words
                geometry.setdefault(screen, {})[field] = tuple(int(n) for n in rect)
    return geometry


def _on_picture(screen, field):
    """A field's rectangle in the pixels of its screen's picture."""
    x, y, w, h = GEOMETRY[screen][field]
    px, py, _, _ = GEOMETRY[screen]["picture"]
    return (x - px, y - py, w, h)


GEOMETRY = read_geometry()

# Hot-spots: each lies on a drawn button. The finished picture is the destination screen's.
HOTSPOTS = {
    "welcome": {"Next": _on_picture("welcome", "Next"), "close": _on_picture("welcome", "cancel")},
    "destination": {"Previous": _on_picture("destination", "cancel"),
                    "Next": _on_picture("destination", "Next"),
                    "change": _on_picture("destination", "change"),
                    "close": _on_picture("destination", "Label1")},
    "finished": {"Finish": _on_picture("destination", "OkExit"),
                 "close": _on_picture("destination", "Label1")},
    "chooser": {"Confirm": _on_picture("chooser", "ok"),
                "Cancel": _on_picture("chooser", "cancel")},
    "quit": {"Yes": _on_picture("quit", "Ok"), "No": _on_picture("quit", "Label1")},
}
# The quit confirmation over the finished screen is the same screen.
HOTSPOTS["quit-finished"] = HOTSPOTS["quit"]

# Areas where the program draws labels, bars and controls: kept plain in the pictures.
CONTROL_AREAS = {
    "welcome": {},
    "destination": {"path": _on_picture("destination", "path"),
                    "group": _on_picture("destination", "Group"),
                    "wait": _on_picture("destination", "wait"),
                    "file": _on_picture("destination", "FileNameLabel"),
                    "gauge": _on_picture("destination", "Gauge1")},
    "finished": {"wait": _on_picture("destination", "wait")},
    "chooser": {"folder label": _on_picture("chooser", "Label2"),
                "drive box": _on_picture("chooser", "DriveComboBox1"),
                "folder list": _on_picture("chooser", "DirectoryListBox1"),
                "figures": _on_picture("chooser", "figures"),
                "gauge": _on_picture("chooser", "Gauge1")},
    "quit": {},
    "quit-finished": {},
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
