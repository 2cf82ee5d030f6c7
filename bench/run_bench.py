#!/usr/bin/env python3
"""Install benchmark: the engine's run of the 64-bit Windows build under Wine against Wine's own
`xcopy /E /I` of the same tree, alternating in one run, on

  (i)  10,000 files of 4 KiB in 100 folders,
  (ii) one 512 MiB file,

printing the medians and the ratio ours/xcopy, and the peak memory of a run over 100,000 files.

    bench/run_bench.py [--build build/win64] [--rounds 5] [--baseline OTHER_BUILD]

With --baseline, the install_bench.exe of another build (an earlier version, say) is timed in
the same rounds, so a change is judged against its predecessor under the same load.

Both sides are timed as whole Wine processes from the same warm prefix, so each figure includes
the same process start-up; the destination is removed, and the disk left idle, before every
run.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    def __init__(self, prefix):
        # Wine starts its menu builder for every shortcut a program saves, to mirror it on the
        # Linux desktop; Windows has no such helper, and its work after a run would fall into the
        # next run's time, so it is left out for both sides.
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d",
                        HOME=os.path.join(prefix, "home"))
        os.makedirs(self.env["HOME"], exist_ok=True)
        self.drive_c = os.path.join(prefix, "drive_c")
        # Wine's own services start with the first program of a session and keep the output
        # pipes they inherit; started here, they hold none of the pipes the timed runs read.
        subprocess.run(["wineboot", "-i"] if not os.path.isdir(self.drive_c) else ["wineboot"],
                       env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # Keeps the server up between runs, so no run pays for its start.
        self.server = subprocess.Popen(["wineserver", "-p"], env=self.env)
        self.run(["cmd", "/c", "echo", "ready"])

    def run(self, args, cwd=None):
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
                sys.exit("failed: %s\n%s%s" % (" ".join(args), stdout,
                                                err.read().decode(errors="replace")))
        return elapsed, stdout

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env)
        self.server.wait()


def make_medium(folder, *args):
    if not os.path.isdir(os.path.join(folder, "CAB")):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_medium.py"), folder]
                       + list(args), check=True)


def clear(dest):
    """Removes the destination and waits until the disk has taken every earlier write, so each
    run starts on an idle disk: runs that follow one another would otherwise be throttled by the
    write-back of those before them, and the figures would be the disk's, not the programs'."""
    shutil.rmtree(dest, ignore_errors=True)
    os.sync()


def compare(wine, bench, medium, rounds, baseline=None):
    """Medians of ours, xcopy's and the baseline's times (None without one), alternating."""
    dest = os.path.join(wine.drive_c, "bench-dest")
    ours, theirs, base = [], [], []
    for _ in range(rounds):
        clear(dest)
        ours.append(wine.run([bench, windows_path(medium), "C:\\bench-dest"])[0])
        clear(dest)
        theirs.append(wine.run(["xcopy", "/E", "/I", "/Q",
                                windows_path(os.path.join(medium, "CAB")), "C:\\bench-dest"])[0])
        if baseline:
            clear(dest)
            base.append(wine.run([baseline, windows_path(medium), "C:\\bench-dest"])[0])
    clear(dest)
    return (statistics.median(ours), statistics.median(theirs),
            statistics.median(base) if base else None)


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(ROOT, "build", "win64"))
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--work", default=os.path.join(ROOT, "build", "bench"))
    p.add_argument("--baseline", help="another build whose install_bench.exe is timed too")
    args = p.parse_args()

    bench = os.path.join(args.build, "install_bench.exe")
    baseline = os.path.join(args.baseline, "install_bench.exe") if args.baseline else None
    os.makedirs(args.work, exist_ok=True)
    small = os.path.join(args.work, "medium-10k")
    big = os.path.join(args.work, "medium-512m")
    huge = os.path.join(args.work, "medium-100k")
    make_medium(small, "--bulk-files", "10000", "--bulk-folders", "100", "--bulk-size", "4096")
    make_medium(big, "--big-file", str(512 << 20))
    make_medium(huge, "--bulk-files", "100000", "--bulk-folders", "1000", "--bulk-size", "1024")

    wine = Wine(os.path.join(args.work, "prefix"))
    try:
        print("%-32s %10s %10s %8s" % ("medium", "ours s", "xcopy s", "ratio"), end="")
        print("%12s %8s" % ("baseline s", "ratio") if baseline else "")
        for name, medium in (("10,000 files of 4 KiB", small), ("one file of 512 MiB", big)):
            ours, theirs, base = compare(wine, bench, medium, args.rounds, baseline)
            print("%-32s %10.3f %10.3f %8.2f" % (name, ours, theirs, ours / theirs), end="")
            print("%12.3f %8.2f" % (base, base / theirs) if baseline else "")
        dest = os.path.join(wine.drive_c, "bench-dest")
        clear(dest)
        elapsed, out = wine.run([bench, windows_path(huge), "C:\\bench-dest"])
        shutil.rmtree(dest, ignore_errors=True)
        print("100,000 files of 1 KiB: %.3f s; %s" % (elapsed, out.strip()))
    finally:
        wine.close()


if __name__ == "__main__":
    main()
