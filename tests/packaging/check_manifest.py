#!/usr/bin/env python3
"""Checks the package manifest against the program and the release tool.

    check_manifest.py                  the manifest names the program's own switches and exit
                                       codes, its files agree, and the release tool writes an
                                       archive with setup.exe at its root and its hash
    check_manifest.py --schemas DIR    the manifest validates against the package manager's
                                       JSON schemas of the version it declares, found in DIR
                                       (manifest.version.V.json, manifest.installer.V.json,
                                       manifest.defaultLocale.V.json); exit code 77, skipped,
                                       when DIR does not hold them

The switches and exit codes are read from the program's sources, where the program takes them
from, so that neither side can change alone.
"""
import argparse
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import yaml

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
MANIFEST = ROOT / "packaging" / "winget"
SKIPPED = 77
failures = []


def check(what, condition):
    print(f"  {'ok' if condition else 'FAILED'}: {what}")
    if not condition:
        failures.append(what)


def load(name):
    return yaml.safe_load((MANIFEST / name).read_text(encoding="utf-8"))


def manifests():
    return {
        "version": load("Quentor.Vorkalindex.yaml"),
        "installer": load("Quentor.Vorkalindex.installer.yaml"),
        "defaultLocale": load("Quentor.Vorkalindex.locale.fa-IR.yaml"),
    }


def program_switches():
    """name -> takes a value, from the program's table of switches."""
    text = (ROOT / "engine" / "Switches.h").read_text(encoding="utf-8")
    table = text[text.index("kSwitches[]"):]
    table = table[:table.index("};")]
    return {name: value == "true" for name, value in re.findall(r'\{"([^"]+)",\s*(true|false),', table)}


def program_exit_codes():
    """code -> the manifest's name for its meaning, from the program's table."""
    text = (ROOT / "engine" / "ExitCodes.h").read_text(encoding="utf-8")
    values = {name: int(code) for name, code in re.findall(r"\b(kExit\w+)\s*=\s*(\d+)", text)}
    meanings = re.findall(r"\{(kExit\w+),\s*\"(\w+)\"\}", text)
    return {values[name]: response for name, response in meanings}


def program_text(name):
    text = (ROOT / "engine" / "Texts.h").read_text(encoding="utf-8")
    return re.search(name + r'\s*=\s*"([^"]*)"', text).group(1)


def parse_switch(value):
    """'/name' or '/name=value' -> (name, value or None); None when it is no switch."""
    match = re.fullmatch(r'[/-]([^=\s]+)(?:=(.+))?', value)
    return (match.group(1).lower(), match.group(2)) if match else None


def check_consistency():
    files = manifests()
    installer = files["installer"]
    switches = program_switches()
    check("the program's table of switches is read", {"quiet", "passive", "dir", "log"} <= switches.keys())
    given = installer.get("InstallerSwitches", {})
    expected = {"Silent": ("quiet", None), "SilentWithProgress": ("passive", None),
                "InstallLocation": ("dir", "<INSTALLPATH>"), "Log": ("log", "<LOGPATH>")}
    for field, (name, token) in expected.items():
        parsed = parse_switch(given.get(field, ""))
        check(f"{field} is the program's /{name}", parsed is not None and parsed[0] == name)
        if parsed is None:
            continue
        check(f"{field}: /{name} takes a value exactly when the program's does",
              (parsed[1] is not None) == switches.get(name, not parsed[1]))
        if token:
            check(f"{field} hands {token} as the value", parsed[1] in (token, f'"{token}"'))
    for field, value in given.items():
        parsed = parse_switch(value)
        check(f"{field} names a switch the program knows", parsed is not None and parsed[0] in switches)

    codes = program_exit_codes()
    check("the program's exit codes are read",
          {112, 740, 1602, 1603, 1618, 1622, 1638, 1639, 3010} <= codes.keys())
    # What a package manager must make of the codes that tell an outcome other than a failure.
    for code, response in {1602: "cancelledByUser", 1638: "alreadyInstalled",
                           3010: "rebootRequiredToFinish"}.items():
        check(f"{code} means {response}", codes.get(code) == response)
    listed = {entry["InstallerReturnCode"]: entry["ReturnResponse"]
              for entry in installer.get("ExpectedReturnCodes", [])}
    check(f"the expected return codes are the program's: {sorted(listed)} against {sorted(codes)}",
          listed == codes)

    check("the archive is a zip with setup.exe as its nested installer",
          installer.get("InstallerType") == "zip" and installer.get("NestedInstallerType") == "exe" and
          installer.get("NestedInstallerFiles") == [{"RelativeFilePath": "setup.exe"}])
    for kind, manifest in files.items():
        check(f"the {kind} manifest is of that type", manifest.get("ManifestType") == kind)
        check(f"the {kind} manifest names the package and its version",
              manifest.get("PackageIdentifier") == files["version"]["PackageIdentifier"] and
              str(manifest.get("PackageVersion")) == str(files["version"]["PackageVersion"]))
        version = tuple(int(part) for part in str(manifest.get("ManifestVersion")).split("."))
        check(f"the {kind} manifest declares 1.6.0 or later", version >= (1, 6, 0))
    check("the default locale's file is the one the version manifest names",
          files["defaultLocale"].get("PackageLocale") == files["version"].get("DefaultLocale"))
    entries = installer.get("AppsAndFeaturesEntries", [])
    check("the uninstall entry's name and publisher are the program's",
          entries and entries[0].get("DisplayName") == program_text("kProgramName") and
          entries[0].get("Publisher") == program_text("kPublisher"))
    for item in installer.get("Installers", []):
        check("each installer carries a SHA-256",
              re.fullmatch(r"[0-9A-Fa-f]{64}", str(item.get("InstallerSha256", ""))) is not None)


def check_release_tool():
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        medium = scratch / "medium"
        (medium / "CAB" / "docs").mkdir(parents=True)
        (medium / "setup.exe").write_bytes(b"MZ setup")
        (medium / "CAB" / "Vorkalindex.dat").write_bytes(b"MZ product")
        (medium / "CAB" / "docs" / "readme.txt").write_text("read me")
        manifest = scratch / "manifest"
        shutil.copytree(MANIFEST, manifest)
        tool = [sys.executable, str(ROOT / "tools" / "make_release.py"), str(medium)]
        hashes = []
        for out in ("first", "second"):
            subprocess.run(tool + [str(scratch / out), "--manifest", str(manifest)], check=True,
                           stdout=subprocess.DEVNULL)
            archive = scratch / out / "vorkalindex-1.0.0.0.zip"
            hashes.append(hashlib.sha256(archive.read_bytes()).hexdigest().upper())
        names = zipfile.ZipFile(archive).namelist()
        check("the archive holds setup.exe at its root beside CAB",
              "setup.exe" in names and "CAB/Vorkalindex.dat" in names and
              "CAB/docs/readme.txt" in names)
        check("the same medium gives the same archive", hashes[0] == hashes[1])
        written = yaml.safe_load((manifest / "Quentor.Vorkalindex.installer.yaml").read_text())
        check("the tool writes the archive's SHA-256 into the installer manifest",
              written["Installers"][0]["InstallerSha256"] == hashes[1])
        bad = scratch / "bad"
        (bad / "CAB").mkdir(parents=True)
        refused = subprocess.run(tool[:2] + [str(bad), str(scratch / "third"), "--manifest",
                                             str(manifest)], capture_output=True)
        check("a folder without setup.exe is refused", refused.returncode != 0)


def check_schemas(folder):
    import jsonschema

    files = manifests()
    version = str(files["version"]["ManifestVersion"])
    schemas = {kind: folder / f"manifest.{kind}.{version}.json" for kind in files}
    missing = [str(path) for path in schemas.values() if not path.is_file()]
    if missing:
        print(f"  skipped: no copy of the package manager's schemas: {', '.join(missing)}")
        sys.exit(SKIPPED)
    for kind, manifest in files.items():
        schema = json.loads(schemas[kind].read_text(encoding="utf-8"))
        # The files name their draft with a trailing "#", which the validator does not know;
        # they are written for draft 2020-12 or earlier, which it reads alike here.
        validator = jsonschema.validators.validator_for(
            schema, default=jsonschema.Draft202012Validator)(schema)
        errors = [error.message for error in validator.iter_errors(manifest)]
        check(f"the {kind} manifest validates against {schemas[kind].name}" +
              (f": {errors}" if errors else ""), not errors)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schemas", type=pathlib.Path)
    args = parser.parse_args()
    if args.schemas is not None:
        check_schemas(args.schemas)
    else:
        check_consistency()
        check_release_tool()
    print(f"  {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
