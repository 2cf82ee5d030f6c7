#!/usr/bin/env python3
"""Lays out an installation medium: setup.exe beside CAB\\, System\\ and Fonts\\.

The sample medium holds a small product tree (with a Persian file name, a nested folder, an
empty file and a hidden file that must not be installed), the product's program and
uninstaller under their shipped .dat names, optional libraries for the system folder with
SYSTEM.TXT, and a font with FONT.TXT.

Bulk options build the media of the benchmarks and scale tests instead of the sample tree.
"""

import argparse
import os
import shutil
import sys

SAMPLE_FONT_CANDIDATES = [
    "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def copy_or_placeholder(source, target, placeholder):
    if source:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
    else:
        write(target, placeholder)


def cp1256_lines(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp1256")


def sample_tree(cab, args):
    copy_or_placeholder(args.product, os.path.join(cab, "Vorkalindex.dat"),
                        b"Vorkalindex program placeholder\r\n")
    copy_or_placeholder(args.uninstaller, os.path.join(cab, "uninstall.dat"),
                        b"Vorkalindex uninstaller placeholder\r\n")
    write(os.path.join(cab, "readme.txt"), b"Vorkalindex\r\nRead me first.\r\n")
    write(os.path.join(cab, "docs", "guide.txt"), b"User guide\r\n" * 200)
    write(os.path.join(cab, "docs", "\u0631\u0627\u0647\u0646\u0645\u0627.txt"),
          "\u0631\u0627\u0647\u0646\u0645\u0627\r\n".encode("utf-8"))
    write(os.path.join(cab, "data", "tables", "words.dat"), bytes(range(256)) * 64)
    write(os.path.join(cab, "data", "empty.dat"), b"")
    os.makedirs(os.path.join(cab, "data", "cache"), exist_ok=True)
    # Wine reports names that start with a dot as hidden: this one stays on the medium.
    write(os.path.join(cab, ".hidden-notes.txt"), b"not installed\r\n")


def bulk_tree(cab, files, folders, size):
    block = bytes((i * 7) & 0xFF for i in range(size))
    per_folder = max(1, files // max(1, folders))
    for i in range(files):
        folder = os.path.join(cab, "f%04d" % (i // per_folder)) if folders else cab
        write(os.path.join(folder, "file%06d.bin" % i), block)


def big_file(cab, size):
    os.makedirs(cab, exist_ok=True)
    chunk = bytes((i * 13) & 0xFF for i in range(1 << 20))
    with open(os.path.join(cab, "big.bin"), "wb") as f:
        left = size
        while left > 0:
            f.write(chunk[:min(left, len(chunk))])
            left -= len(chunk)


def system_folder(out, dlls, register):
    system = os.path.join(out, "System")
    for dll in dlls:
        os.makedirs(system, exist_ok=True)
        shutil.copyfile(dll, os.path.join(system, os.path.basename(dll)))
    if register:
        write(os.path.join(system, "SYSTEM.TXT"), cp1256_lines(register))


def fonts_folder(out, font, font_name):
    if not font:
        font = next((f for f in SAMPLE_FONT_CANDIDATES if os.path.exists(f)), None)
    if not font:
        return
    fonts = os.path.join(out, "Fonts")
    os.makedirs(fonts, exist_ok=True)
    name = os.path.basename(font)
    shutil.copyfile(font, os.path.join(fonts, name))
    if font_name:
        write(os.path.join(fonts, "FONT.TXT"), cp1256_lines([name, font_name]))


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("out", help="folder of the medium (made anew)")
    p.add_argument("--setup", help="setup.exe to place at the root of the medium")
    p.add_argument("--product", help="program file shipped as Vorkalindex.dat")
    p.add_argument("--uninstaller", help="uninstaller shipped as uninstall.dat")
    p.add_argument("--system-dll", action="append", default=[],
                   help="library for System\\ (repeatable)")
    p.add_argument("--register", action="append", default=[],
                   help="line of SYSTEM.TXT (repeatable)")
    p.add_argument("--font", help="font file for Fonts\\ (default: a font of the system)")
    p.add_argument("--font-name", default="Noto Naskh Arabic (TrueType)",
                   help="registry name written to FONT.TXT; empty for no FONT.TXT")
    p.add_argument("--no-fonts", action="store_true")
    p.add_argument("--bulk-files", type=int, help="instead of the sample tree: N files")
    p.add_argument("--bulk-folders", type=int, default=100)
    p.add_argument("--bulk-size", type=int, default=4096)
    p.add_argument("--big-file", type=int, help="instead of the sample tree: one file of N bytes")
    args = p.parse_args()

    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    cab = os.path.join(args.out, "CAB")
    if args.bulk_files:
        bulk_tree(cab, args.bulk_files, args.bulk_folders, args.bulk_size)
    elif args.big_file:
        big_file(cab, args.big_file)
    else:
        sample_tree(cab, args)
        system_folder(args.out, args.system_dll, args.register)
        if not args.no_fonts:
            fonts_folder(args.out, args.font, args.font_name)
    if args.setup:
        shutil.copyfile(args.setup, os.path.join(args.out, "setup.exe"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
