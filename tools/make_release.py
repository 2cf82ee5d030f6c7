#!/usr/bin/env python3
"""Makes the release archive of a medium and writes its SHA-256 into the package manifest.

    make_release.py MEDIUM OUT_DIR [--manifest DIR]

The archive is a zip of the medium with setup.exe at its root, beside CAB (and System, Fonts
when the medium has them), named vorkalindex-VERSION.zip after the manifest's PackageVersion.
The same medium always gives the same bytes: entries are sorted and dated 1980-01-01, so the
manifest's hash can be checked by making the archive again. The installer manifest's
InstallerSha256 line is rewritten in place; nothing else in it changes.
"""
import argparse
import hashlib
import pathlib
import re
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def package_version(manifest_dir):
    text = (manifest_dir / "Quentor.Vorkalindex.yaml").read_text(encoding="utf-8")
    match = re.search(r"^PackageVersion:\s*(\S+)\s*$", text, re.M)
    if not match:
        sys.exit(f"no PackageVersion in {manifest_dir}")
    return match.group(1)


def write_archive(medium, archive):
    if not (medium / "setup.exe").is_file() or not (medium / "CAB").is_dir():
        sys.exit(f"{medium} is no medium: setup.exe and CAB must be at its root")
    files = sorted(p for p in medium.rglob("*") if p.is_file() or p.is_dir())
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
        for path in files:
            if path.is_symlink():
                sys.exit(f"{path} is a link: a medium holds plain files and folders only")
            name = path.relative_to(medium).as_posix() + ("/" if path.is_dir() else "")
            entry = zipfile.ZipInfo(name, FIXED_DATE)
            entry.create_system = 0  # made on Windows' terms: attributes, not Unix modes
            if path.is_dir():
                entry.external_attr = 0x10
                out.writestr(entry, b"")
            else:
                entry.compress_type = zipfile.ZIP_DEFLATED
                entry.external_attr = 0x20
                out.writestr(entry, path.read_bytes())


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest().upper()


def write_hash(manifest_dir, value):
    installer = manifest_dir / "Quentor.Vorkalindex.installer.yaml"
    text = installer.read_text(encoding="utf-8")
    # Quoted: a hash of digits alone, or digits around one E, would read as a number.
    text, count = re.subn(r"^(\s*InstallerSha256:\s*)\S+\s*$", r'\g<1>"' + value + '"', text,
                          flags=re.M)
    if count != 1:
        sys.exit(f"{installer} must hold exactly one InstallerSha256 line, holds {count}")
    installer.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("medium", type=pathlib.Path)
    parser.add_argument("out_dir", type=pathlib.Path)
    parser.add_argument("--manifest", type=pathlib.Path, default=ROOT / "packaging" / "winget")
    args = parser.parse_args()
    version = package_version(args.manifest)
    args.out_dir.mkdir(parents=True, exist_ok=True)
    archive = args.out_dir / f"vorkalindex-{version}.zip"
    write_archive(args.medium, archive)
    value = sha256(archive)
    write_hash(args.manifest, value)
    print(f"{archive}  {value}")


if __name__ == "__main__":
    main()
