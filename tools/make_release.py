#!/usr/bin/env python3
"""Makes the release of a medium: setup.exe carrying the medium's file list, signed, and the
release archive with its SHA-256 in the package manifest.

    make_release.py MEDIUM OUT_DIR [--certificate CERT.pem --key KEY.pem] [--timestamp URL]
                    [--manifest DIR]

OUT_DIR/medium/ becomes the release medium: a copy of MEDIUM whose setup.exe carries, in a
section of its own named .vkmed, the list of every file a run reads (each file under CAB\\,
the files directly in System\\ and in Fonts\\), each with its size and digest:

    Vorkalindex medium list 2
    <digest, lower-case hex> <size> <path below the medium, with backslashes>

A file's digest is the SHA-256 of its bytes up to a mebibyte; beyond that, the SHA-256 of the
SHA-256 values of its mebibyte chunks in order (the last one shorter), so that the program can
verify the chunks of one large file on two processors while it copies them.

one line per non-empty file, ending in LF, sorted by the path's UTF-8 bytes. The list is hashed
from the very bytes written into the copy. With a certificate and its key, setup.exe is then
signed (Authenticode, SHA-256, through osslsigncode), so the signature covers the list; a
timestamp is asked from URL only when --timestamp is given. setup.exe's own file version must
equal the manifest's PackageVersion.

OUT_DIR/vorkalindex-VERSION.zip is the archive of the release medium. The same release medium
always gives the same bytes: entries are sorted and dated 1980-01-01, so the manifest's hash can
be checked by making the archive again. In the installer manifest the InstallerSha256 line
takes the archive's hash and InstallerUrl the version; nothing else in it changes.

A medium that holds a symbolic link, or a file the list cannot name, is refused. Files and
folders whose names begin with a dot are left out of the release, with a message: Wine hides
them and Windows does not, so the same medium would read differently on the two.
"""
import argparse
import hashlib
import os
import pathlib
import re
import stat
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pe_image  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXED_DATE = (1980, 1, 1, 0, 0, 0)
LIST_SECTION = ".vkmed"
LIST_HEADER = b"Vorkalindex medium list 2\n"
# The size of the chunks of a large file's digest.
DIGEST_CHUNK = 1 << 20
# The folders a run reads, and whether it reads below their top level.
READ_FOLDERS = {"CAB": True, "System": False, "Fonts": False}


def package_version(manifest_dir):
    text = (manifest_dir / "Quentor.Vorkalindex.yaml").read_text(encoding="utf-8")
    match = re.search(r"^PackageVersion:\s*(\S+)\s*$", text, re.M)
    if not match:
        sys.exit(f"no PackageVersion in {manifest_dir}")
    return match.group(1)


def listed_digest(chunks):
    """The list's digest of a file from the SHA-256 values of its chunks, in hex: the only one
    itself when there is one (a file of at most a chunk), else their SHA-256."""
    if len(chunks) == 1:
        return chunks[0].hex()
    return hashlib.sha256(b"".join(chunks)).hexdigest()


def check_medium(medium):
    """Refuses what a medium must not hold, before anything is written."""
    for path in [medium, medium / "setup.exe", medium / "CAB"]:
        if path.is_symlink():
            sys.exit(f"{path} is a link: a medium holds plain files and folders only")
    if not (medium / "setup.exe").is_file() or not (medium / "CAB").is_dir():
        sys.exit(f"{medium} is no medium: setup.exe and CAB must be at its root")
    # Windows finds these folders whatever their case; the list must name them as they are read.
    for entry in os.listdir(medium):
        for folder in READ_FOLDERS:
            if entry.lower() == folder.lower() and entry != folder:
                sys.exit(f"{medium / entry}: name the folder {folder}, as the list spells it")
    for folder, names, files in os.walk(medium):
        for name in names + files:
            path = pathlib.Path(folder) / name
            mode = path.lstat().st_mode
            if stat.S_ISLNK(mode):
                sys.exit(f"{path} is a link: a medium holds plain files and folders only")
            if not stat.S_ISDIR(mode) and not stat.S_ISREG(mode):
                sys.exit(f"{path} is no plain file: a medium holds plain files and folders only")
            try:
                os.fsencode(name).decode("utf-8")
            except UnicodeDecodeError:
                sys.exit(f"{path}: the name is not UTF-8, which neither the list nor the "
                         "archive can hold")
            if stat.S_ISREG(mode) and path.lstat().st_size:
                listed_path(path.relative_to(medium))


def listed_path(relative):
    """The list's name of a medium file: UTF-8 with backslashes; None for files not read."""
    parts = relative.parts
    if len(parts) < 2 or parts[0] not in READ_FOLDERS:
        return None
    if len(parts) > 2 and not READ_FOLDERS[parts[0]]:
        return None
    for part in parts:
        if "\n" in part or "\r" in part:
            sys.exit(f"{str(relative)!r}: a line break in a name, which the list cannot hold")
        if "\\" in part:
            sys.exit(f"{relative}: a backslash in a name would read as a folder in the list")
    return "\\".join(parts).encode("utf-8")


def copy_medium(medium, target):
    """Copies the medium but setup.exe into target; the list of the files a run reads, hashed
    from the bytes as they are written."""
    entries = []
    for folder, names, files in os.walk(medium):
        relative_folder = pathlib.Path(folder).relative_to(medium)
        for name in [n for n in names + files if n.startswith(".")]:
            print(f"left out of the release: {relative_folder / name} (a name Wine hides)",
                  file=sys.stderr)
        names[:] = sorted(n for n in names if not n.startswith("."))
        (target / relative_folder).mkdir(exist_ok=True)
        for name in sorted(n for n in files if not n.startswith(".")):
            relative = relative_folder / name
            if relative == pathlib.Path("setup.exe"):
                continue
            listed = listed_path(relative)
            chunks = []
            size = 0
            # Opened without following a link, and held to what was opened.
            handle = os.open(medium / relative, os.O_RDONLY | os.O_NOFOLLOW)
            if not stat.S_ISREG(os.fstat(handle).st_mode):
                os.close(handle)
                sys.exit(f"{medium / relative} is no plain file")
            with open(handle, "rb") as source, open(target / relative, "xb") as copy:
                for chunk in iter(lambda: source.read(DIGEST_CHUNK), b""):
                    chunks.append(hashlib.sha256(chunk).digest())
                    copy.write(chunk)
                    size += len(chunk)
            if listed is not None and size:
                entries.append((listed, size, listed_digest(chunks)))
    entries.sort()
    return LIST_HEADER + b"".join(b"%s %d %s\n" % (sha.encode(), size, path)
                                  for path, size, sha in entries)


def sign(unsigned, signed, certificate, key, timestamp):
    command = ["osslsigncode", "sign", "-h", "sha256", "-certs", str(certificate),
               "-key", str(key)]
    if timestamp:
        command += ["-ts", timestamp]
    result = subprocess.run(command + ["-in", str(unsigned), "-out", str(signed)],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"signing setup.exe failed:\n{result.stdout}{result.stderr}")


def write_archive(medium, archive):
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


def rewrite_line(installer, text, pattern, replacement, what):
    text, count = re.subn(pattern, replacement, text, flags=re.M)
    if count != 1:
        sys.exit(f"{installer} must hold exactly one {what} line, holds {count}")
    return text


def write_installer(manifest_dir, value, version, archive_name):
    installer = manifest_dir / "Quentor.Vorkalindex.installer.yaml"
    text = installer.read_text(encoding="utf-8")
    # Quoted: a hash of digits alone, or digits around one E, would read as a number.
    text = rewrite_line(installer, text, r"^(\s*InstallerSha256:\s*)\S+\s*$",
                        r'\g<1>"' + value + '"', "InstallerSha256")
    # The archive is published in a folder named after its version.
    text = rewrite_line(installer, text, r"^(\s*InstallerUrl:\s*\S+/)[^/\s]+/[^/\s]+\.zip\s*$",
                        r"\g<1>" + f"{version}/{archive_name}",
                        "InstallerUrl ending in /VERSION/NAME.zip")
    installer.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("medium", type=pathlib.Path)
    parser.add_argument("out_dir", type=pathlib.Path)
    parser.add_argument("--certificate", type=pathlib.Path)
    parser.add_argument("--key", type=pathlib.Path)
    parser.add_argument("--timestamp", metavar="URL")
    parser.add_argument("--manifest", type=pathlib.Path, default=ROOT / "packaging" / "winget")
    args = parser.parse_args()
    if (args.certificate is None) != (args.key is None):
        parser.error("--certificate and --key go together")
    if args.timestamp and args.certificate is None:
        parser.error("--timestamp needs --certificate and --key")
    version = package_version(args.manifest)
    medium = args.medium.absolute()
    release = args.out_dir.absolute() / "medium"
    check_medium(medium)
    if release.resolve().is_relative_to(medium.resolve()):
        sys.exit(f"{args.out_dir} lies inside the medium {args.medium}")
    if release.exists():
        sys.exit(f"{release} exists: give an OUT_DIR without a release medium in it")

    setup = (medium / "setup.exe").read_bytes()
    try:
        pe_image.check_room(setup, LIST_SECTION)
        found = pe_image.file_version(setup)
    except pe_image.PeError as error:
        sys.exit(f"{medium / 'setup.exe'}: {error}")
    if found != version:
        sys.exit(f"{medium / 'setup.exe'} is version {found}, the manifest's PackageVersion "
                 f"{version}: build the program of that version or change the manifest")

    release.mkdir(parents=True)
    program = pe_image.add_section(setup, LIST_SECTION, copy_medium(medium, release))
    if args.certificate is None:
        (release / "setup.exe").write_bytes(program)
        print("unsigned release: no --certificate given, setup.exe carries no signature",
              file=sys.stderr)
    else:
        with tempfile.TemporaryDirectory() as scratch:
            unsigned = pathlib.Path(scratch) / "setup.exe"
            unsigned.write_bytes(program)
            sign(unsigned, release / "setup.exe", args.certificate, args.key, args.timestamp)

    archive = args.out_dir / f"vorkalindex-{version}.zip"
    write_archive(release, archive)
    value = sha256(archive)
    write_installer(args.manifest, value, version, archive.name)
    print(f"{archive}  {value}")


if __name__ == "__main__":
    main()
