#!/usr/bin/env bash
# The steps of the install benchmark that drive setup.exe through its screens by keys, with the
# end-to-end tests' helpers. bench/run_bench.py runs them in its own Wine prefix (WINEPREFIX,
# HOME) on its X display, with one Wine server kept up, and removes the earlier installation
# before each.
#
#   wizard_bench.sh install MEDIUM   one installation by Enter on the destination screen; prints
#                                    the seconds from that Enter to the finished screen
#   wizard_bench.sh esc MEDIUM       presses Esc every two seconds during an installation,
#                                    answering No each time; prints, one a line, the seconds
#                                    until the quit confirmation was shown
#   wizard_bench.sh esc-big MEDIUM   the same, presses about a second apart, during the copy of
#                                    the medium's one large file, CAB\big.bin
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
step=${1:?usage: wizard_bench.sh install|esc|esc-big MEDIUM}
medium=$(realpath "${2:?usage: wizard_bench.sh install|esc|esc-big MEDIUM}")
source "$root/tests/e2e/lib.sh"
# Wine's messages go to a file, so the program runs untraced, as it does with /quiet.
setup_log="$HOME/wizard-wine.log"

now() { date +%s.%N; }
seconds_between() { echo "$1 $2" | awk '{ printf "%.3f\n", $2 - $1 }'; }

# Whether the run has made its desktop shortcut, the last thing it does before it shows the
# finished screen; tested without starting a process, so the polling takes no time from the run
# it measures.
desktop_link_made() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/Desktop/"$PRODUCT_TITLE.lnk" \
        "$HOME/Desktop/$PRODUCT_TITLE.lnk"; do
        [ -e "$link" ] && return 0
    done
    return 1
}

# Starts setup.exe on the medium and leaves it on the destination screen, whose window id it
# puts in destination.
destination=""
open_destination() {
    start_setup "$medium"
    local welcome
    welcome=$(wait_window "$TITLE_WELCOME" 30)
    [ -n "$welcome" ] || { echo "no welcome screen" >&2; exit 1; }
    press "$welcome" Return
    destination=$(wait_window "$TITLE_DESTINATION")
    [ -n "$destination" ] || { echo "no destination screen" >&2; exit 1; }
    # Without a window manager Wine waits about a second for the hidden welcome screen's
    # withdrawal before it takes the next key; the measured run starts after that.
    sleep 2
}

# Finish on the finished screen; a program that does not end then is ended, so that the next
# run does not meet it.
close_setup() {
    press "$destination" Return
    wait_setup_exit 20
    if [ "$setup_exit" != 0 ]; then
        echo "setup.exe did not end with 0 after Finish ($setup_exit)" >&2
        kill "$setup_pid" 2>/dev/null
        exit 1
    fi
}

install() {
    local start deadline=$((SECONDS + 600)) end
    open_destination
    start=$(now)
    xdotool key --window "$destination" Return 2>/dev/null
    # Polled finely, without starting a process, for an end accurate to a few hundredths.
    until desktop_link_made; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "the installation did not finish" >&2; exit 1; }
        sleep 0.02
    done
    end=$(now)
    seconds_between "$start" "$end"
    close_setup
}

esc() {
    local asked quit
    open_destination
    xdotool key --window "$destination" Return 2>/dev/null
    sleep 1
    while ! desktop_link_made; do
        asked=$(now)
        xdotool key --window "$destination" Escape 2>/dev/null
        quit=$(visible_window "$TITLE_QUIT")
        while [ -z "$quit" ]; do
            awk -v t="$(now)" -v a="$asked" 'BEGIN { exit !(t > a + 10) }' &&
                { echo "no quit confirmation" >&2; exit 1; }
            quit=$(visible_window "$TITLE_QUIT")
        done
        seconds_between "$asked" "$(now)"
        # A screen just shown takes no key within the double-click time.
        sleep 0.6
        xdotool key --window "$quit" Escape 2>/dev/null
        wait_window_gone "$TITLE_QUIT" 5
        sleep 2
    done
    close_setup
}

esc_big() {
    local asked target
    open_destination
    target="$(drive_c)/Vorkalindex/big.bin"
    xdotool key --window "$destination" Return 2>/dev/null
    wait_until 60 test -e "$target.~vk" || { echo "the large file's copy did not start" >&2; exit 1; }
    while [ ! -e "$target" ]; do
        asked=$(now)
        xdotool key --window "$destination" Escape 2>/dev/null
        until [ -n "$(visible_window "$TITLE_QUIT")" ]; do :; done
        seconds_between "$asked" "$(now)"
        sleep 0.6
        xdotool key --window "$(visible_window "$TITLE_QUIT")" Escape 2>/dev/null
        wait_window_gone "$TITLE_QUIT" 5
        sleep 0.3
    done
    wait_until 60 desktop_link_made
    close_setup
}

case $step in
install) install ;;
esc) esc ;;
esc-big) esc_big ;;
*)
    echo "unknown step: $step" >&2
    exit 2
    ;;
esac
