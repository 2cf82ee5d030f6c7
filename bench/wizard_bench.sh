#!/usr/bin/env bash
# The wizard against the engine: installs the medium of 10,000 files of 4 KiB in 100 folders
# through setup.exe (Enter, Enter, driven under Xvfb) and through install_bench.exe, alternating,
# and prints the medians and the ratio wizard/engine.
# In a further run it presses Esc every two seconds during the copy and measures how long the
# quit confirmation takes to appear, answering No each time.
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
[ -d "$medium/CAB" ] || python3 "$root/tools/make_medium.py" "$medium" --bulk-files 10000 \
    --bulk-folders 100 --bulk-size 4096 >/dev/null
cp "$build/setup.exe" "$medium/setup.exe"
new_prefix "$work"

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
open_destination() {
    uninstall
    start_setup "$medium"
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
        xdotool key --window "$quit" Escape 2>/dev/null
        wait_window_gone "$TITLE_QUIT" 5
        sleep 2
    done
    press "$destination" Return
    wait_setup_exit 20
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

engine=()
wizard=()
esc_latencies
for ((i = 1; i <= rounds; i++)); do
    engine+=("$(engine_run)")
    wizard_run
    wizard+=("$elapsed")
    echo "round $i: engine ${engine[-1]} s, wizard ${wizard[-1]} s"
done
end_prefix

e=$(median "${engine[@]}")
w=$(median "${wizard[@]}")
echo "10,000 files of 4 KiB: engine $e s, wizard $w s, ratio wizard/engine $(echo "$w $e" | awk '{ printf "%.2f", $1 / $2 }')"
echo "Esc to quit confirmation during the copy: median $(median "${latencies[@]}") s, worst $(printf '%s\n' "${latencies[@]}" | sort -g | tail -n 1) s over ${#latencies[@]} presses"
