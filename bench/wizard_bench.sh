#!/usr/bin/env bash
# The wizard against the engine: installs the medium of 10,000 files of 4 KiB in 100 folders
# through setup.exe (Enter, Enter, driven under Xvfb), through setup.exe /quiet and through
# install_bench.exe, alternating, and prints the medians and the ratios wizard/engine and
# quiet/engine.
# In a further run it presses Esc every two seconds during the copy and measures how long the
# quit confirmation takes to appear, answering No each time; then the same during the copy of
# one file of 512 MiB.
# Start-up: the time from starting setup.exe to its first screen's mapping on the display, against
# a bare Win32 program that only shows one window, started and watched the same way (an X client
# that waits for the mapping, bench/map_watch.c), alternating.
# Usage: bench/wizard_bench.sh [BUILD_DIR] [ROUNDS]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/win64}")
rounds=${2:-3}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$build" "$rounds"
fi
source "$root/tests/e2e/lib.sh"

work="$root/build/bench/wizard"
medium="$root/build/bench/medium-10k"
big_medium="$root/build/bench/medium-512m"
[ -d "$medium/CAB" ] || python3 "$root/tools/make_medium.py" "$medium" --bulk-files 10000 \
    --bulk-folders 100 --bulk-size 4096 >/dev/null
[ -f "$big_medium/CAB/big.bin" ] || python3 "$root/tools/make_medium.py" "$big_medium" \
    --big-file $((512 * 1024 * 1024)) >/dev/null
cp "$build/setup.exe" "$medium/setup.exe"
cp "$build/setup.exe" "$big_medium/setup.exe"

# The peer of the start-up figure: a window of the screens' size and nothing else.
bare="$root/build/bench/bare_window.exe"
x86_64-w64-mingw32-gcc -O2 -mwindows -municode -o "$bare" -x c - <<'C'
#include <windows.h>
static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, m, wp, lp);
}
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR line, int show) {
    (void)previous; (void)line; (void)show;
    WNDCLASSW c = {0};
    c.lpfnWndProc = Proc;
    c.hInstance = instance;
    c.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    c.lpszClassName = L"BareWindow";
    RegisterClassW(&c);
    HWND w = CreateWindowExW(0, L"BareWindow", L"bare window", WS_POPUP, 100, 100, 475, 482,
                             NULL, NULL, instance, NULL);
    ShowWindow(w, SW_SHOW);
    MSG m;
    while (GetMessageW(&m, NULL, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}
C
watch="$root/build/bench/map_watch"
gcc -O2 -o "$watch" "$root/bench/map_watch.c" -lX11
new_prefix "$work"
# One Wine server for the whole benchmark, so no start pays for starting it.
wineserver -p

now() { date +%s.%N; }
seconds_between() { echo "$1 $2" | awk '{ printf "%.3f\n", $2 - $1 }'; }

# Leaves the prefix as before an installation: no product folder, entry or shortcut.
uninstall() {
    rm -rf "$(drive_c)/Vorkalindex"
    wine reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1
    product_links | while read -r link; do rm -f "$link"; done
}

# Whether the run has made its desktop shortcut, tested without starting a process, so the
# polling takes no time from the run it measures.
desktop_link_made() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/Desktop/"$PRODUCT_TITLE.lnk" \
        "$HOME/Desktop/$PRODUCT_TITLE.lnk"; do
        [ -e "$link" ] && return 0
    done
    return 1
}

engine_run() {
    uninstall
    (cd "$medium" && wine "$build/install_bench.exe" . 'C:\Vorkalindex') |
        sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'
}

# Starts setup.exe on the medium and leaves it running on the destination screen, whose window
# id it puts in destination.
destination=""
open_destination() { # open_destination [MEDIUM]
    uninstall
    start_setup "${1:-$medium}"
    local welcome
    welcome=$(wait_window "$TITLE_WELCOME" 30)
    [ -n "$welcome" ] || { echo "no welcome screen" >&2; return 1; }
    press "$welcome" Return
    destination=$(wait_window "$TITLE_DESTINATION")
    [ -n "$destination" ] || { echo "no destination screen" >&2; return 1; }
    # Without a window manager Wine waits about a second for the hidden welcome screen's
    # withdrawal before it takes the next key; the measured run starts after that.
    sleep 2
}

# A whole installation by Enter; puts in elapsed the seconds from Enter to the shortcuts, which
# the run makes last, just before it shows the finished screen.
elapsed=""
wizard_run() {
    local start
    open_destination || return 1
    start=$(now)
    xdotool key --window "$destination" Return 2>/dev/null
    until desktop_link_made; do sleep 0.02; done
    elapsed=$(seconds_between "$start" "$(now)")
    press "$destination" Return
    wait_setup_exit 20
}

# An unattended installation with /quiet: the seconds between its log's first and last lines,
# from the switches read to the exit code written, like the engine's figure without the start of
# its process.
quiet_run() {
    local log="$(drive_c)/quiet.log"
    uninstall
    rm -f "$log"
    (cd "$medium" && wine setup.exe /quiet '/log=C:\quiet.log') >/dev/null 2>&1
    awk '{ split($2, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]; if (NR == 1) first = s; last = s }
         END { printf "%.3f\n", last - first }' "$log"
}

# Presses Esc every two seconds during an installation and keeps in latencies, for each press,
# the seconds until the quit confirmation is shown; it is answered with No, and the run goes on.
latencies=()
esc_latencies() {
    local asked quit
    open_destination || return 1
    xdotool key --window "$destination" Return 2>/dev/null
    sleep 1
    while [ -z "$(product_links)" ]; do
        asked=$(now)
        xdotool key --window "$destination" Escape 2>/dev/null
        quit=$(visible_window "$TITLE_QUIT")
        while [ -z "$quit" ]; do
            awk -v t="$(now)" -v a="$asked" 'BEGIN { exit !(t > a + 10) }' &&
                { echo "no quit confirmation" >&2; return 1; }
            quit=$(visible_window "$TITLE_QUIT")
        done
        latencies+=("$(seconds_between "$asked" "$(now)")")
        # A screen just shown takes no key within the double-click time.
        sleep 0.6
        xdotool key --window "$quit" Escape 2>/dev/null
        wait_window_gone "$TITLE_QUIT" 5
        sleep 2
    done
    press "$destination" Return
    wait_setup_exit 20
}

# Seconds from starting a program to its window's mapping on the display, as the watcher sees
# it; the program is ended by its process id afterwards.
startup_time() { # startup_time FOLDER PROGRAM TITLE
    local started shown pid watcher
    coproc WATCH { "$watch" "$3"; }
    watcher=$WATCH_PID
    read -r _ <&"${WATCH[0]}" # "ready": it listens
    started=$(now)
    (cd "$1" && exec wine "$2") >/dev/null 2>&1 &
    pid=$!
    read -r shown <&"${WATCH[0]}"
    [ -n "$shown" ] && seconds_between "$started" "$shown"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait "$watcher" 2>/dev/null
}

# Esc during the copy of one file of 512 MiB: the seconds until the confirmation is shown, for
# presses about a second apart (No after each, once the confirmation takes keys), as long as the
# file copies.
big_latencies=()
esc_latencies_big_file() {
    local asked target
    open_destination "$big_medium" || return 1
    target="$(drive_c)/Vorkalindex/big.bin"
    xdotool key --window "$destination" Return 2>/dev/null
    until [ -e "$target.~vk" ]; do sleep 0.01; done
    while [ ! -e "$target" ]; do
        asked=$(now)
        xdotool key --window "$destination" Escape 2>/dev/null
        until [ -n "$(visible_window "$TITLE_QUIT")" ]; do :; done
        big_latencies+=("$(seconds_between "$asked" "$(now)")")
        sleep 0.6
        xdotool key --window "$(visible_window "$TITLE_QUIT")" Escape 2>/dev/null
        wait_window_gone "$TITLE_QUIT" 5
        sleep 0.3
    done
    wait_until 30 desktop_link_made
    press "$destination" Return
    wait_setup_exit 20
}

plain_title() { local title=${1#^}; echo "${title%$}"; } # the exact title of a title pattern
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

engine=()
wizard=()
quiet=()
setup_start=()
bare_start=()
esc_latencies
esc_latencies_big_file
uninstall
for ((i = 1; i <= rounds; i++)); do
    setup_start+=("$(startup_time "$medium" setup.exe "$(plain_title "$TITLE_WELCOME")")")
    bare_start+=("$(startup_time "$(dirname "$bare")" "$bare" 'bare window')")
    echo "round $i: start-up setup.exe ${setup_start[-1]} s, bare window ${bare_start[-1]} s"
done
for ((i = 1; i <= rounds; i++)); do
    engine+=("$(engine_run)")
    wizard_run
    wizard+=("$elapsed")
    quiet+=("$(quiet_run)")
    echo "round $i: engine ${engine[-1]} s, wizard ${wizard[-1]} s, /quiet ${quiet[-1]} s"
done
end_prefix

e=$(median "${engine[@]}")
w=$(median "${wizard[@]}")
echo "10,000 files of 4 KiB: engine $e s, wizard $w s, ratio wizard/engine $(echo "$w $e" | awk '{ printf "%.2f", $1 / $2 }')"
q=$(median "${quiet[@]}")
echo "10,000 files of 4 KiB: engine $e s, /quiet $q s, ratio quiet/engine $(echo "$q $e" | awk '{ printf "%.2f", $1 / $2 }')"
worst() { printf '%s\n' "$@" | sort -g | tail -n 1; }
echo "Esc to quit confirmation during the copy: median $(median "${latencies[@]}") s, worst $(worst "${latencies[@]}") s over ${#latencies[@]} presses"
echo "Esc to quit confirmation during the copy of 512 MiB: median $(median "${big_latencies[@]}") s, worst $(worst "${big_latencies[@]}") s over ${#big_latencies[@]} presses"
s=$(median "${setup_start[@]}")
b=$(median "${bare_start[@]}")
echo "Start to first window: setup.exe $s s, bare window $b s, ratio setup/bare $(echo "$s $b" | awk '{ printf "%.2f", $1 / $2 }')"
