#!/usr/bin/env python3
"""Install benchmark: what a user waits for, under Wine, with the 64-bit Windows build.

On (i) 10,000 files of 4 KiB in 100 folders and (ii) one file of 512 MiB, in three times as many
rounds, each round times, in an order that turns from round to round:

  plain     setup.exe /quiet /dir=... of the build, at the root of the bench medium, as a whole
            Wine process;
  release   the same with the release of that medium (tools/make_release.py, unsigned), whose
            setup.exe carries the medium's list and checks every file's SHA-256;
  xcopy     Wine's own `xcopy /E /I` of the medium's CAB tree, as a whole process;
  engine    install_bench.exe, the engine's run without screens, as a whole process;
  wizard    (10,000 files only) setup.exe driven by Enter through its screens, from the press
            of Next on the destination screen to the finished screen (bench/wizard_bench.sh).

It prints the median of each side with its spread (min-max), the ratios against xcopy, release
against plain and wizard against plain, each beside its goal. Then: the start of setup.exe to its
first screen against the start of a bare one-window program (bare_window.exe), alternating, the
fastest of each and their medians; how fast Esc is answered during the copy, among small files
and inside the large one; the peak memory of the engine's run over 100,000 files of 1 KiB.
Figures are printed, never judged.

    bench/run_bench.py [--build build/win64] [--rounds 5] [--quick] [--baseline OTHER_BUILD]

--quick takes smaller media (1,000 files, one file of 64 MiB, 2,000 files for the memory) for a
check that the benchmark runs; the figures of the goals are those of the defaults. With
--baseline, the install_bench.exe of another build (an earlier version, say) is timed in the same
rounds too. The build needs setup.exe, install_bench.exe and bare_window.exe
(tools/build.sh bench).

One Wine prefix under the work folder serves every run, its server started first and kept up
(`wineserver -p`) for the whole benchmark, so no run pays for a server's start; an idle cmd keeps
Wine's desktop up, so no run pays for its start either. Before every run, outside the time, the
destination, the uninstall entry and the shortcuts are removed and the disk's earlier writes are
flushed. Without a display, the benchmark runs itself under an Xvfb that never resets.
"""

import argparse
import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HERE = os.path.join(ROOT, "bench")
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorkalindex"
DESTINATION = "C:\\Vorkalindex"
PRODUCT_LINK = "\u0648\u0631\u0643\u0627\u0644\u064a\u0646\u062f\u0643\u0633.lnk"

GOALS = {  # the goals of the figures, as ratios of medians
    ("small", "plain", "xcopy"): 0.70,
    ("big", "plain", "xcopy"): 0.60,
    ("small", "release", "xcopy"): 0.80,
    ("big", "release", "xcopy"): 0.75,
    ("small", "release", "plain"): 1.10,
    ("big", "release", "plain"): 1.10,
    ("small", "wizard", "plain"): 1.05,
}
STARTUP_GOAL = 1.1
MEMORY_GOAL_MIB = 64


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def welcome_title():
    """The welcome screen's title, as the end-to-end tests know it."""
    with open(os.path.join(ROOT, "tests", "e2e", "lib.sh"), encoding="utf-8") as f:
        return re.search(r"TITLE_WELCOME='\^(.*)\$'", f.read()).group(1)


class Wine:
    def __init__(self, prefix):
        # Wine starts its menu builder for every shortcut a program saves, to mirror it on the
        # Linux desktop; Windows has no such helper, and its work after a run would fall into the
        # next run's time, so it is left out for every side.
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d",
                        HOME=os.path.join(prefix, "home"))
        os.makedirs(self.env["HOME"], exist_ok=True)
        self.drive_c = os.path.join(prefix, "drive_c")
        fresh = not os.path.isdir(self.drive_c)
        # The server first, before anything else in the prefix, kept up until close(): a server
        # that ends and starts again between runs adds about a second to the run that meets it.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        # Wine's own services start with the first program of a session and keep the output
        # pipes they inherit; started here, they hold none of the pipes the timed runs read.
        subprocess.run(["wineboot", "-i"] if fresh else ["wineboot"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if fresh:
            # Wine has no Tahoma here: the screens' font is mapped to one with Arabic letters,
            # as Windows' Tahoma has them.
            self.quiet(["reg", "add", "HKCU\\Software\\Wine\\Fonts\\Replacements", "/v", "Tahoma",
                        "/t", "REG_SZ", "/d", "DejaVu Sans", "/f"])
        self.run(["cmd", "/c", "echo", "ready"])
        # One program of the session stays up until close(), as Windows' own shell does: Wine
        # takes its desktop down a second or two after the last program, and the next program
        # that makes a window then pays for starting it again, 0.1 s of a quiet run.
        self.keeper = subprocess.Popen(["wine", "cmd"], env=self.env, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def quiet(self, args):
        """Runs a Wine program untimed; its exit code."""
        return subprocess.run(["wine"] + args, env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode

    def run(self, args, cwd=None):
        """Runs a Wine program; its wall time in seconds and its output. A failure ends the
        benchmark."""
        # The output goes to files, not pipes, and the time ends when the process does: a
        # process it started may hold inherited pipes for longer (Wine's desktop process, started
        # for the first window on the desktop, stays a second after the last one is gone).
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            start = time.perf_counter()
            done = subprocess.run(["wine"] + args, env=self.env, cwd=cwd, stdout=out, stderr=err)
            elapsed = time.perf_counter() - start
            out.seek(0)
            err.seek(0)
            stdout = out.read().decode(errors="replace")
            if done.returncode != 0:
                sys.exit("failed with exit code %d: %s\n%s%s" % (
                    done.returncode, " ".join(args), stdout, err.read().decode(errors="replace")))
        return elapsed, stdout

    def uninstall(self):
        """Leaves the prefix as before an installation, and the disk idle: no product folder,
        uninstall entry or shortcut, and every earlier write taken by the disk, so that runs
        that follow one another are not throttled by the write-back of those before them."""
        shutil.rmtree(os.path.join(self.drive_c, "Vorkalindex"), ignore_errors=True)
        self.quiet(["reg", "delete", UNINSTALL_KEY, "/f"])
        for top in (os.path.join(self.drive_c, "users"), self.env["HOME"]):
            for folder, _, files in os.walk(top):
                if PRODUCT_LINK in files:
                    os.remove(os.path.join(folder, PRODUCT_LINK))
        os.sync()

    def close(self):
        self.keeper.stdin.close()
        self.keeper.wait()
        subprocess.run(["wineserver", "-k"], env=self.env)


class Medium:
    """A bench medium with the build's setup.exe at its root, and its release if asked for."""

    def __init__(self, work, label, setup, layout, release=True):
        self.label = label
        self.folder = os.path.join(work, "medium-" + "-".join(a.lstrip("-") for a in layout))
        if not os.path.isdir(os.path.join(self.folder, "CAB")):
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_medium.py"),
                            self.folder] + list(layout), check=True)
        shutil.copyfile(setup, os.path.join(self.folder, "setup.exe"))
        self.release = self.folder + "-release"
        self.release_medium = os.path.join(self.release, "medium")
        if release:
            self.make_release(setup)

    def make_release(self, setup):
        """The release of the medium, unsigned, made again whenever setup.exe changes."""
        with open(setup, "rb") as f:
            stamp = hashlib.sha256(f.read()).hexdigest()
        stamp_file = os.path.join(self.release, "setup.sha256")
        if os.path.isfile(stamp_file) and open(stamp_file).read() == stamp:
            return
        shutil.rmtree(self.release, ignore_errors=True)
        manifest = os.path.join(self.release, "manifest")
        shutil.copytree(os.path.join(ROOT, "packaging", "winget"), manifest)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_release.py"),
                        self.folder, self.release, "--manifest", manifest], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(stamp_file, "w") as f:
            f.write(stamp)


class Sides:
    """The ways one medium is installed, each a timed run on a prefix just cleared."""

    def __init__(self, wine, build, baseline):
        self.wine = wine
        self.build = build
        self.baseline = baseline

    def time(self, side, medium):
        wine = self.wine
        wine.uninstall()
        if side == "plain":
            return wine.run([os.path.join(medium.folder, "setup.exe"), "/quiet",
                             "/dir=" + DESTINATION], cwd=medium.folder)[0]
        if side == "release":
            return wine.run([os.path.join(medium.release_medium, "setup.exe"), "/quiet",
                             "/dir=" + DESTINATION], cwd=medium.release_medium)[0]
        if side == "xcopy":
            return wine.run(["xcopy", "/E", "/I", "/Q",
                             windows_path(os.path.join(medium.folder, "CAB")), DESTINATION])[0]
        if side in ("engine", "baseline"):
            build = self.build if side == "engine" else self.baseline
            return wine.run([os.path.join(build, "install_bench.exe"),
                             windows_path(medium.folder), DESTINATION])[0]
        if side == "wizard":
            done = subprocess.run(["bash", os.path.join(HERE, "wizard_bench.sh"), "install",
                                   medium.folder], env=wine.env, stdout=subprocess.PIPE,
                                  text=True)
            if done.returncode != 0:
                sys.exit("the wizard's run failed")
            return float(done.stdout.split()[-1])
        raise ValueError(side)


def check_release(wine, medium):
    """One untimed run of the release with a log, which must say that the medium was verified
    against the list: otherwise the release side would time the plain path."""
    wine.uninstall()
    log = os.path.join(wine.drive_c, "bench-release.log")
    if os.path.exists(log):
        os.remove(log)
    wine.run([os.path.join(medium.release_medium, "setup.exe"), "/quiet", "/dir=" + DESTINATION,
              "/log=C:\\bench-release.log"], cwd=medium.release_medium)
    with open(log, encoding="utf-8", errors="replace") as f:
        verified = [line for line in f if "medium verified" in line]
    if not verified:
        sys.exit("the release of %s was not verified against its list (see %s)"
                 % (medium.folder, log))
    print("  release: " + verified[0].split("  ", 1)[-1].strip())


def spread(values):
    return "%7.3f  (%.3f-%.3f)" % (statistics.median(values), min(values), max(values))


def compare(sides, medium, names, rounds):
    """Times every side in every round, turning the order from round to round; the times of
    each side."""
    times = {name: [] for name in names}
    for r in range(rounds):
        order = names[r % len(names):] + names[:r % len(names)]
        for name in order:
            times[name].append(sides.time(name, medium))
        print("  round %d: %s" % (r + 1, ", ".join("%s %.3f" % (n, times[n][-1]) for n in names)),
              flush=True)
    return times


def startup(wine, build, medium, tries):
    """The times from the start of setup.exe to its first screen's mapping, and of the bare
    window to its own, alternating."""
    watch = os.path.join(os.path.dirname(medium.folder), "map_watch")
    subprocess.run(["gcc", "-O2", "-o", watch, os.path.join(HERE, "map_watch.c"), "-lX11"],
                   check=True)

    def shown_after(folder, program, title):
        watcher = subprocess.Popen([watch, title], stdout=subprocess.PIPE, text=True)
        watcher.stdout.readline()  # "ready": it listens
        started = time.time()
        started_program = subprocess.Popen(["wine", program], cwd=folder, env=wine.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shown = watcher.stdout.readline().strip()
        watcher.wait()
        if program.endswith("setup.exe"):
            started_program.kill()
        started_program.wait()
        if not shown:
            sys.exit("%s showed no window titled %r" % (program, title))
        return float(shown) - started

    setup, bare = [], []
    for i in range(tries):
        wine.uninstall()
        runs = [(setup, (medium.folder, os.path.join(medium.folder, "setup.exe"),
                         welcome_title())),
                (bare, (build, os.path.join(build, "bare_window.exe"), "bare window"))]
        for times, args in (runs if i % 2 == 0 else runs[::-1]):
            times.append(shown_after(*args))
        print("  try %d: setup.exe %.3f, bare window %.3f" % (i + 1, setup[-1], bare[-1]),
              flush=True)
    return setup, bare


def esc_latencies(wine, step, medium):
    wine.uninstall()
    done = subprocess.run(["bash", os.path.join(HERE, "wizard_bench.sh"), step, medium.folder],
                          env=wine.env, stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("the run pressing Esc failed")
    return [float(v) for v in done.stdout.split()]


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(ROOT, "build", "win64"))
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--quick", action="store_true", help="smaller media, for a check that it runs")
    p.add_argument("--work", default=os.path.join(ROOT, "build", "bench"))
    p.add_argument("--baseline", help="another build whose install_bench.exe is timed too")
    args = p.parse_args()

    if not os.environ.get("DISPLAY"):
        # An X server resets when its last client leaves, as Wine's desktop does a second after
        # the last program; a program that connects meanwhile finds no display.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s",
                               "-screen 0 1024x768x24 -nolisten tcp -noreset",
                               sys.executable] + sys.argv)
    build = os.path.abspath(args.build)
    for program in ("setup.exe", "install_bench.exe", "bare_window.exe"):
        if not os.path.isfile(os.path.join(build, program)):
            sys.exit("%s has no %s: build it with tools/build.sh bench" % (build, program))
    baseline = os.path.abspath(args.baseline) if args.baseline else None
    setup = os.path.join(build, "setup.exe")
    os.makedirs(args.work, exist_ok=True)

    files, folders, size_mib, memory_files = (1000, 10, 64, 2000) if args.quick \
        else (10000, 100, 512, 100000)
    small = Medium(args.work, "%s files of 4 KiB in %d folders" % (format(files, ","), folders),
                   setup, ["--bulk-files", str(files), "--bulk-folders", str(folders),
                           "--bulk-size", "4096"])
    big = Medium(args.work, "one file of %d MiB" % size_mib, setup,
                 ["--big-file", str(size_mib << 20)])
    huge = Medium(args.work, "%s files of 1 KiB" % format(memory_files, ","), setup,
                  ["--bulk-files", str(memory_files), "--bulk-folders", str(memory_files // 100),
                   "--bulk-size", "1024"], release=False)

    wine = Wine(os.path.join(args.work, "prefix"))
    try:
        sides = Sides(wine, build, baseline)
        ratios = []
        for key, medium in (("small", small), ("big", big)):
            names = ["plain", "release", "xcopy", "engine"]
            names += ["baseline"] if baseline else []
            names += ["wizard"] if key == "small" else []
            # A run of the large file takes about a second, and its copy alone swings by a factor
            # of up to six from run to run on these machines: three times the rounds, for a
            # median that moves less, cost less than one more round of the small files.
            rounds = args.rounds * 3 if key == "big" else args.rounds
            print("%s, %d rounds, seconds:" % (medium.label, rounds), flush=True)
            check_release(wine, medium)
            times = compare(sides, medium, names, rounds)
            print("  %-10s %7s  (min-max)" % ("side", "median"))
            for name in names:
                print("  %-10s %s" % (name, spread(times[name])))
            for a, b in [("plain", "xcopy"), ("release", "xcopy"), ("release", "plain"),
                         ("engine", "xcopy"), ("baseline", "xcopy"), ("wizard", "plain")]:
                if a in times and b in times:
                    ratio = statistics.median(times[a]) / statistics.median(times[b])
                    ratios.append(("%s, %s/%s" % (medium.label, a, b), ratio,
                                   GOALS.get((key, a, b))))

        # The fastest of five tries read from 0.81 to 1.48 of the bare window in runs of one build.
        tries = max(15, args.rounds)
        print("start to first screen, %d tries, alternating:" % tries, flush=True)
        first_screen, bare_window = startup(wine, build, small, tries)
        ratios.append(("first screen/bare window (fastest: %.3f s, %.3f s)"
                       % (min(first_screen), min(bare_window)),
                       min(first_screen) / min(bare_window), STARTUP_GOAL))
        # The fastest of either side is a single try; the medians are steadier from run to run.
        ratios.append(("first screen/bare window (medians: %.3f s, %.3f s)"
                       % (statistics.median(first_screen), statistics.median(bare_window)),
                       statistics.median(first_screen) / statistics.median(bare_window), None))

        print("Esc to the quit confirmation during the copy, seconds:", flush=True)
        for label, step, medium in (("among small files", "esc", small),
                                    ("inside the large file", "esc-big", big)):
            found = esc_latencies(wine, step, medium)
            if found:
                print("  %s: median %.3f, worst %.3f over %d presses"
                      % (label, statistics.median(found), max(found), len(found)))
            else:
                print("  %s: the copy ended before the first press" % label)

        wine.uninstall()
        elapsed, out = wine.run([os.path.join(build, "install_bench.exe"),
                                 windows_path(huge.folder), DESTINATION])
        wine.uninstall()
        peak = {name: int(kib) / 1024 for name, kib in re.findall(r"peak_(\w+)_kib=(\d+)", out)}
        print("%s: %.3f s; %s" % (huge.label, elapsed, out.strip()))

        print("\nfigures (ratios of medians) and goals:")
        for label, ratio, goal in ratios:
            print("  %-66s %6.2f  %s" % (label, ratio, "goal <= %.2f" % goal if goal else ""))
        for name, mib in peak.items():
            print("  %-66s %6.1f  goal < %d" % ("peak %s, %s, MiB" % (name.replace("_", " "),
                                                                       huge.label),
                                                 mib, MEMORY_GOAL_MIB))
        if args.quick:
            print("(quick media: the goals are those of the default media)")
    finally:
        wine.close()


if __name__ == "__main__":
    main()
