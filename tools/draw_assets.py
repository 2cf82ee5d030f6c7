#!/usr/bin/python3
"""Draws the setup program's pictures and icon into assets/.

Needs Python 3 with Pillow built with raqm (right-to-left shaping) and the Noto Arabic and
Noto Sans fonts. The generated files are committed; the build does not run this script.

    tools/draw_assets.py                   write assets/*.gif and assets/setup.ico
    tools/draw_assets.py --preview DIR     also write PNG renders, and copies with the
                                           hot-spots and control areas outlined

Each picture is drawn at 100% (NAME.gif) and at 125%, 150% and 200% (NAME-125.gif, ...): the
program shows the one nearest above the display's scale.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, features

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assets import screens, style  # noqa: E402
from assets.check import check_picture, scaled_rect  # noqa: E402
from assets.frame import icon_image  # noqa: E402
from assets.gifpalette import save_gif, to_gif_image  # noqa: E402
from assets.ico import write_ico  # noqa: E402
from assets.layout import CONTROL_AREAS, HOTSPOTS  # noqa: E402

# Percent; the program's resource identifiers follow the same order.
SCALES = (100, 125, 150, 200)

PICTURES = {
    "welcome": screens.welcome,
    "destination": screens.destination,
    "finished": screens.finished,
    "chooser": screens.chooser,
    "quit": screens.quit_,
    "quit-finished": lambda scale: screens.quit_(scale, consequence=False),
}


def overlay(gif_rgba, name, scale):
    out = gif_rgba.copy()
    d = ImageDraw.Draw(out)
    for areas, colour in ((HOTSPOTS, (255, 0, 255, 255)), (CONTROL_AREAS, (0, 200, 0, 255))):
        for rect in areas[name].values():
            x, y, w, h = scaled_rect(rect, scale)
            d.rectangle([x, y, x + w - 1, y + h - 1], outline=colour)
    return out


def file_name(name, percent):
    return name if percent == 100 else f"{name}-{percent}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    parser.add_argument("--preview", help="folder for PNG renders and hot-spot overlays")
    parser.add_argument("--only", help="draw only this picture")
    args = parser.parse_args()
    if not features.check("raqm"):
        sys.exit("Pillow lacks raqm: Persian text would not be shaped")
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    failed = False
    for name, draw in PICTURES.items():
        if args.only and name != args.only:
            continue
        for percent in SCALES:
            scale = percent / 100
            pic, exact = draw(scale)
            gif = to_gif_image(pic.img, style.OUTLINE, exact)
            base = file_name(name, percent)
            path = os.path.join(args.out, base + ".gif")
            save_gif(gif, path)
            problems, facts = check_picture(path, name, scale)
            print(f"{base}.gif: " + ", ".join(f"{k} {v}" for k, v in facts.items()))
            for problem in problems:
                print(f"  problem: {problem}")
            failed = failed or bool(problems)
            if args.preview:
                shown = Image.open(path).convert("RGBA")
                backdrop = Image.new("RGBA", shown.size, (150, 70, 90, 255))
                backdrop.alpha_composite(shown)
                backdrop.save(os.path.join(args.preview, base + ".png"))
                overlay(backdrop, name, scale).save(
                    os.path.join(args.preview, base + "-hotspots.png"))
    if not args.only:
        write_ico(os.path.join(args.out, "setup.ico"),
                  images_32bpp=[icon_image(s) for s in (48, 32, 16)],
                  images_8bpp=[icon_image(s) for s in (32, 16)],
                  png_images=[icon_image(256)])
        if args.preview:
            for s in (16, 32, 48, 256):
                icon_image(s).save(os.path.join(args.preview, f"icon-{s}.png"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
