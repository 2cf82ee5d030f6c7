#!/usr/bin/env python3
"""Checks the release tool with built programs.

    check_release.py SETUP.EXE...

For each program (the 32-bit PE32 build, the 64-bit PE32+ one) a throw-away medium is laid out
around it and released: the list read back from setup.exe's .vkmed section names exactly the
files a run reads, with their sizes and SHA-256; the program stays a valid image (objdump lists
the section, the checksum is right, the other sections' bytes are untouched); a throw-away
certificate signs it and osslsigncode verifies the signature, which fails once a byte of the
list changes; the archive is the same bytes twice, and its hash and version reach the manifest;
media the list cannot describe (links, names it cannot hold, a folder it would misspell) and
programs that cannot take the section are refused.

Exit code 77 (skipped) when no program is given or found, or osslsigncode or openssl is missing.
"""
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import yaml

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import pe_image  # noqa: E402

MANIFEST = ROOT / "packaging" / "winget"
TOOL = ROOT / "tools" / "make_release.py"
SKIPPED = 77
failures = []

# The throw-away medium beside setup.exe: path -> content. Empty files, files below System\
# and Fonts\ and files outside the three folders are not read by a run.
PERSIAN = "\u0631\u0627\u0647\u0646\u0645\u0627"
FILES = {
    "CAB/Vorkalindex.dat": b"MZ product",
    "CAB/uninstall.dat": b"MZ uninstaller",
    "CAB/docs/guide with space.txt": b"User guide\r\n" * 200,
    f"CAB/docs/{PERSIAN}.txt": PERSIAN.encode("utf-8"),
    # Sorts before docs\ by its bytes with backslashes, after docs/ with slashes.
    "CAB/docs0.txt": b"zero",
    "CAB/Zeta.txt": b"capital first",
    "CAB/data/tables/words.dat": bytes(range(256)) * 64,
    # Exactly one chunk of the list's digest, and two chunks and a half.
    "CAB/data/one-chunk.dat": bytes(range(256)) * 4096,
    "CAB/data/large.dat": bytes(i * 7 % 251 for i in range(5 << 19)),
    "CAB/data/empty.dat": b"",
    "System/SYSTEM.TXT": b"lib.dll\r\n",
    "System/lib.dll": b"MZ library",
    "System/empty.dll": b"",
    "System/old/lib.dll": b"not read",
    "Fonts/FONT.TXT": b"a.ttf=Sample (TrueType)\r\n",
    "Fonts/a.ttf": b"\0\1\0\0 font",
    "Fonts/more/b.ttf": b"not read",
    "autorun.inf": b"[autorun]\r\n",
}
LISTED = ["CAB/Vorkalindex.dat", "CAB/uninstall.dat", "CAB/docs/guide with space.txt",
          f"CAB/docs/{PERSIAN}.txt", "CAB/docs0.txt", "CAB/Zeta.txt",
          "CAB/data/tables/words.dat", "CAB/data/one-chunk.dat", "CAB/data/large.dat",
          "System/SYSTEM.TXT", "System/lib.dll", "Fonts/FONT.TXT",
          "Fonts/a.ttf"]


def check(what, condition):
    print(f"  {'ok' if condition else 'FAILED'}: {what}")
    if not condition:
        failures.append(what)


def digest(data):
    """SHA-256 up to a mebibyte; beyond, the SHA-256 of the mebibyte chunks' SHA-256 values."""
    if len(data) <= 1 << 20:
        return hashlib.sha256(data).hexdigest()
    chunks = [data[i:i + (1 << 20)] for i in range(0, len(data), 1 << 20)]
    return hashlib.sha256(b"".join(hashlib.sha256(c).digest() for c in chunks)).hexdigest()


def expected_list():
    lines = sorted((path.replace("/", "\\").encode("utf-8"), FILES[path]) for path in LISTED)
    return b"Vorkalindex medium list 2\n" + b"".join(
        b"%s %d %s\n" % (digest(data).encode(), len(data), path) for path, data in lines)


def lay_out(medium, setup):
    for path, data in FILES.items():
        (medium / path).parent.mkdir(parents=True, exist_ok=True)
        (medium / path).write_bytes(data)
    (medium / "CAB" / "data" / "cache").mkdir()
    (medium / "setup.exe").write_bytes(setup)


def release(medium, out, manifest, *options):
    return subprocess.run([sys.executable, str(TOOL), str(medium), str(out), "--manifest",
                           str(manifest), *options], capture_output=True, text=True)


def verify(program, certificate):
    result = subprocess.run(["osslsigncode", "verify", "-CAfile", str(certificate), "-in",
                             str(program)], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def objdump(program, option):
    magic = pe_image.Image(program.read_bytes())
    prefix = "x86_64" if program.read_bytes()[magic.optional:magic.optional + 2] == b"\x0b\x02" \
        else "i686"
    return subprocess.run([f"{prefix}-w64-mingw32-objdump", option, str(program)],
                          capture_output=True, text=True, check=True).stdout


def check_image(original, program):
    data = program.read_bytes()
    before, after = pe_image.Image(original), pe_image.Image(data)
    check("the list read back from .vkmed is the medium's files, sizes and SHA-256",
          pe_image.read_section(data, ".vkmed") == expected_list())
    headers = objdump(program, "-h")
    row = re.search(r"^\s*\d+\s+\.vkmed\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)"
                    r"\s+\S+\s*\n\s*(.*)$", headers, re.M)
    check("objdump lists the .vkmed section as read-only data", row is not None and
          "READONLY" in row.group(4) and "DATA" in row.group(4) and "CODE" not in row.group(4))
    name, virtual_size, address, raw_size, raw_at = after.sections[-1]
    old_end = max(start + max(size, raw) for _, size, start, raw, _ in before.sections)
    check("the section is the image's last, after the others, at the alignments",
          after.section_count == before.section_count + 1 and name == b".vkmed\0\0" and
          address % after.section_alignment == 0 and old_end <= address <
          old_end + after.section_alignment and raw_at % after.file_alignment == 0 and
          raw_at >= len(original) and raw_size % after.file_alignment == 0)
    check("its virtual size is the list's length", virtual_size == len(expected_list()))
    size_of_image = int(re.search(r"^SizeOfImage\s+([0-9a-f]+)", objdump(program, "-p"),
                                  re.M).group(1), 16)
    check("SizeOfImage ends with the section", size_of_image % after.section_alignment == 0 and
          address + virtual_size <= size_of_image < address + virtual_size +
          after.section_alignment)
    first_raw = min(raw for _, _, _, size, raw in before.sections if size)
    check("the other sections' bytes are untouched",
          data[first_raw:len(original)] == original[first_raw:])
    check("the header's checksum is the file's (as osslsigncode computes it)",
          checksum_right(program))


def checksum_right(program):
    """Whether osslsigncode finds the header's PE checksum to be the file's: it names the
    checksum alone when it is, the header's beside its own and a warning otherwise."""
    result = subprocess.run(["osslsigncode", "verify", "-in", str(program)],
                            capture_output=True, text=True)
    text = result.stdout + result.stderr
    return re.search(r"^PE checksum\s*:\s*[0-9A-Fa-f]{8}$", text, re.M) is not None and \
        "invalid PE checksum" not in text


def check_program(setup_path, scratch, certificate, key):
    setup = setup_path.read_bytes()
    medium = scratch / "medium"
    lay_out(medium, setup)
    manifest = scratch / "manifest"
    shutil.copytree(MANIFEST, manifest)
    version = yaml.safe_load((manifest / "Quentor.Vorkalindex.yaml").read_text())["PackageVersion"]
    # The last release's address, which the tool must bring to this version.
    installer = manifest / "Quentor.Vorkalindex.installer.yaml"
    installer.write_text(re.sub(r"(InstallerUrl: \S+/)[^/]+/[^/]+\.zip",
                                r"\g<1>0.9.0.0/vorkalindex-0.9.0.0.zip", installer.read_text()))

    plain = release(medium, scratch / "plain", manifest)
    check(f"an unsigned release is made: {plain.stderr.strip()}", plain.returncode == 0)
    check("it says on stderr that the release is unsigned", "unsigned" in plain.stderr)
    program = scratch / "plain" / "medium" / "setup.exe"
    if plain.returncode != 0:
        return
    check_image(setup, program)
    copied = {path for path in FILES if (scratch / "plain" / "medium" / path).is_file() and
              (scratch / "plain" / "medium" / path).read_bytes() == FILES[path]}
    check("the release medium holds the medium's files beside the new setup.exe",
          copied == set(FILES) and (scratch / "plain" / "medium" / "CAB/data/cache").is_dir())

    signed = release(medium, scratch / "signed", manifest, "--certificate", str(certificate),
                     "--key", str(key))
    check(f"a signed release is made: {signed.stderr.strip()}", signed.returncode == 0)
    program = scratch / "signed" / "medium" / "setup.exe"
    code, text = verify(program, certificate)
    check("osslsigncode verifies its signature against the certificate" +
          ("" if code == 0 else f": {text}"), code == 0)
    check("the signature is SHA-256", re.search(r"Message digest algorithm\s*:\s*SHA256", text)
          is not None)
    data = program.read_bytes()
    check("the signed program still carries the list",
          pe_image.read_section(data, ".vkmed") == expected_list())
    check("the signed program's checksum is right", checksum_right(program))
    changed = scratch / "changed.exe"
    at = pe_image.Image(data).find(".vkmed")[4]
    changed.write_bytes(data[:at + 30] + bytes([data[at + 30] ^ 1]) + data[at + 31:])
    check("a byte changed in the list makes the signature fail",
          verify(changed, certificate)[0] != 0)

    # Nothing answers there: the timestamp is asked for, and its failure fails the release.
    stamped = release(medium, scratch / "stamped", manifest, "--certificate", str(certificate),
                      "--key", str(key), "--timestamp", "http://127.0.0.1:9/")
    check("--timestamp asks the server, and a failed signing makes no release",
          stamped.returncode != 0 and "127.0.0.1:9" in stamped.stderr and
          not list((scratch / "stamped").glob("*.zip")))

    again = release(medium, scratch / "again", manifest)
    archive = f"vorkalindex-{version}.zip"
    first, second = ((scratch / out / archive).read_bytes() for out in ("plain", "again"))
    check("the same medium gives the same archive twice", again.returncode == 0 and first == second)
    names = zipfile.ZipFile(scratch / "again" / archive).namelist()
    check("the archive holds the release medium, setup.exe at its root",
          "setup.exe" in names and "CAB/Vorkalindex.dat" in names and
          "System/SYSTEM.TXT" in names and zipfile.ZipFile(scratch / "again" / archive)
          .read("setup.exe") == (scratch / "again" / "medium" / "setup.exe").read_bytes())
    installer = yaml.safe_load(installer.read_text())["Installers"][0]
    check("the archive's SHA-256 is written into the installer manifest",
          installer["InstallerSha256"] == hashlib.sha256(second).hexdigest().upper())
    check("the InstallerUrl names the version and the archive: " + installer["InstallerUrl"],
          installer["InstallerUrl"].endswith(f"/{version}/{archive}"))

    # Signed as built, without a list: the signature alone must stop the tool.
    signed_plain = scratch / "signed-plain.exe"
    subprocess.run(["osslsigncode", "sign", "-h", "sha256", "-certs", str(certificate), "-key",
                    str(key), "-in", str(setup_path), "-out", str(signed_plain)], check=True,
                   capture_output=True)
    check_refusals(setup, signed_plain.read_bytes(), scratch / "plain" / "medium" / "setup.exe",
                   scratch / "refused", manifest)


def check_refusals(setup, signed, with_list, scratch, manifest):
    def link(medium, where):
        (medium / where).symlink_to(medium / "CAB" / "Vorkalindex.dat")

    def newer_manifest(medium, where):
        text = (where / "Quentor.Vorkalindex.yaml").read_text()
        (where / "Quentor.Vorkalindex.yaml").write_text(text.replace("1.0.0.0", "9.0.0.0"))

    cases = [
        ("a link below CAB", lambda m: link(m, "CAB/docs/link.txt"), "is a link"),
        ("a link in System", lambda m: link(m, "System/link.dll"), "is a link"),
        ("a line break in a name", lambda m: (m / "CAB" / "two\nlines.txt").write_bytes(b"x"),
         "line break"),
        ("a backslash in a name", lambda m: (m / "Fonts" / "a\\b.ttf").write_bytes(b"x"),
         "backslash"),
        ("System\\ spelled otherwise", lambda m: (m / "System").rename(m / "SYSTEM"),
         "name the folder System"),
        ("a name that is not UTF-8",
         lambda m: pathlib.Path(os.fsdecode(bytes(m / "CAB") + b"/bad\xff.txt")).write_bytes(b"x"),
         "not UTF-8"),
        ("a setup.exe signed already", lambda m: (m / "setup.exe").write_bytes(signed),
         "signed already"),
        ("a setup.exe with data after its last section",
         lambda m: (m / "setup.exe").write_bytes(setup + b"appended"), "after its last section"),
        ("a setup.exe that carries a list already",
         lambda m: (m / "setup.exe").write_bytes(with_list.read_bytes()), ".vkmed section"),
        ("a setup.exe of another version than the manifest's", None, "is version"),
    ]
    for number, (what, spoil, message) in enumerate(cases):
        medium = scratch / str(number) / "medium"
        lay_out(medium, setup)
        given = scratch / str(number) / "manifest"
        shutil.copytree(manifest, given)
        if spoil is None:
            newer_manifest(medium, given)
        else:
            spoil(medium)
        out = scratch / str(number) / "out"
        result = release(medium, out, given)
        check(f"{what} is refused: {result.stderr.strip()}",
              result.returncode != 0 and message in result.stderr and not out.exists())


def main():
    programs = [pathlib.Path(arg) for arg in sys.argv[1:]]
    missing = [str(p) for p in programs if not p.is_file()]
    tools = [name for name in ("osslsigncode", "openssl") if shutil.which(name) is None]
    if not programs or missing or tools:
        print(f"  skipped: missing {', '.join(missing + tools) or 'SETUP.EXE'}")
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        certificate, key = scratch / "cert.pem", scratch / "key.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                        "/CN=Vorkalindex test publisher", "-addext",
                        "extendedKeyUsage=codeSigning", "-days", "2", "-keyout", str(key),
                        "-out", str(certificate)], check=True, capture_output=True)
        for number, program in enumerate(programs):
            print(f"{program}:")
            work = scratch / str(number)
            work.mkdir()
            check_program(program, work, certificate, key)
    print(f"  {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
