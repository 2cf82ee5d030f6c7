#!/usr/bin/env python3
"""Checks the package manifest against the program and the release tool.

    check_manifest.py                  the manifest names the program's own switches, exit
                                       codes, uninstall entry and version, and its files agree
    check_manifest.py --schemas DIR    the manifest validates against the package manager's
                                       JSON schemas of the version it declares, found in DIR
                                       (manifest.version.V.json, manifest.installer.V.json,
                                       manifest.defaultLocale.V.json); exit code 77, skipped,
                                       when DIR does not hold them

The switches, exit codes, names and version are read from the program's sources, where the
program takes them from, so that neither side can change alone. The release tool is checked
with the built programs by check_release.py.
"""
import argparse
import json
import pathlib
import re
import sys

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
    text = (ROOT / "engine" / "start" / "Switches.h").read_text(encoding="utf-8")
    table = text[text.index("kSwitches[]"):]
    table = table[:table.index("};")]
    return {name: value == "true" for name, value in re.findall(r'\{"([^"]+)",\s*(true|false),', table)}


def program_exit_codes():
    """code -> the manifest's name for its meaning, from the program's table."""
    text = (ROOT / "engine" / "core" / "ExitCodes.h").read_text(encoding="utf-8")
    values = {name: int(code) for name, code in re.findall(r"\b(kExit\w+)\s*=\s*(\d+)", text)}
    meanings = re.findall(r"\{(kExit\w+),\s*\"(\w+)\"\}", text)
    return {values[name]: response for name, response in meanings}


def program_text(name):
    text = (ROOT / "engine" / "core" / "Texts.h").read_text(encoding="utf-8")
    return re.search(name + r'\s*=\s*"([^"]*)"', text).group(1)


def program_file_version():
    """a.b.c.d from the FILEVERSION line of the program's version resource."""
    text = (ROOT / "assets" / "setup.rc").read_text(encoding="utf-8")
    match = re.search(r"^FILEVERSION\s+(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", text, re.M)
    return ".".join(match.groups()) if match else None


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
    version = str(files["version"]["PackageVersion"])
    check("the uninstall entry's ProductCode is the name of the program's uninstall key",
          entries and entries[0].get("ProductCode") == program_text("kProgramName"))
    check("the uninstall entry's DisplayVersion is the package's version",
          entries and str(entries[0].get("DisplayVersion")) == version)
    check(f"the package's version {version} is the program's own file version "
          f"{program_file_version()}", program_file_version() == version)
    for item in installer.get("Installers", []):
        check("each installer carries a SHA-256",
              re.fullmatch(r"[0-9A-Fa-f]{64}", str(item.get("InstallerSha256", ""))) is not None)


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
    print(f"  {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
