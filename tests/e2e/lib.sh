# Shared steps of the end-to-end runs: a Wine prefix per run, starting setup.exe from a medium,
# finding its screens by their window titles, keys and clicks, screenshots and checks.
# Sourced by the test scripts; they run under an X display (run-all.sh provides Xvfb).

# Window titles of the screens, as the program sets them.
readonly TITLE_WELCOME='^نصب برنامه $'
readonly TITLE_DESTINATION='^مسير نصب برنامه$'
readonly TITLE_CHOOSER='^تعيين مسير نصب $'
readonly TITLE_QUIT='^ $'
readonly TITLE_ERROR_BOX='^Error$'
readonly PRODUCT_TITLE='وركاليندكس'
readonly UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorkalindex'

# Hot-spots in window coordinates: the middle of each, from the geometry the program is built
# with (the quit confirmation's client area lies inside a 2-pixel margin).
readonly GEOMETRY="$(dirname "${BASH_SOURCE[0]}")/../../assets/geometry.txt"
hot_spot() { # hot_spot SCREEN FIELD: "x y" in the screen's window
    awk -v screen="$1" -v field="$2" '
        { sub(/#.*/, "") }
        $1 == screen && $2 == "client" { cx = $3; cy = $4 }
        $1 == screen && $2 == field { x = $3 + int($5 / 2); y = $4 + int($6 / 2); found = 1 }
        END { if (!found) exit 1; print x + cx, y + cy }' "$GEOMETRY"
}
read -ra WELCOME_NEXT <<<"$(hot_spot welcome Next)"
read -ra WELCOME_CLOSE <<<"$(hot_spot welcome cancel)"
read -ra DESTINATION_NEXT <<<"$(hot_spot destination Next)"
read -ra DESTINATION_BACK <<<"$(hot_spot destination cancel)"
read -ra DESTINATION_CHANGE <<<"$(hot_spot destination change)"
read -ra DESTINATION_CLOSE <<<"$(hot_spot destination Label1)"
read -ra DESTINATION_FINISH <<<"$(hot_spot destination OkExit)"
read -ra CHOOSER_OK <<<"$(hot_spot chooser ok)"
read -ra CHOOSER_CANCEL <<<"$(hot_spot chooser cancel)"
read -ra QUIT_YES <<<"$(hot_spot quit Ok)"
read -ra QUIT_NO <<<"$(hot_spot quit Label1)"
readonly WELCOME_NEXT WELCOME_CLOSE DESTINATION_NEXT DESTINATION_BACK DESTINATION_CHANGE \
    DESTINATION_CLOSE DESTINATION_FINISH CHOOSER_OK CHOOSER_CANCEL QUIT_YES QUIT_NO

checks_failed=0
checks_passed=0

log() { echo "  $*"; }

check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        checks_passed=$((checks_passed + 1))
        log "ok: $what"
    else
        checks_failed=$((checks_failed + 1))
        log "FAILED: $what"
    fi
}

# Boots the prefix named by WINEPREFIX. Wine has no Tahoma here, so the prefix maps it to a
# font with Arabic letters, as Windows' Tahoma has them.
boot_prefix() {
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /t REG_SZ \
        /d 'DejaVu Sans' /f >/dev/null 2>&1
    wineserver -w
}

# A booted prefix for the tests, in WINEPREFIX: Tahoma mapped as above, and the calls of
# MessageBoxW alone traced, with their texts and flags, since Wine draws every message box left
# to right and ignores the flags that ask for right to left, so what the program asks for is
# read instead. The session ends here, so that drives a test adds to the prefix are there at the
# next start: a running session keeps the drives it found when it began.
boot_test_prefix() {
    boot_prefix
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxW \
        /f >/dev/null 2>&1
    wineserver -w
}

# Makes the booted prefix that new_prefix copies, in FOLDER, and names it in
# E2E_PREFIX_TEMPLATE. Booting takes about twelve seconds of Wine's time where a copy takes a
# fraction of one, and every test still starts from a prefix that nothing has run in.
make_prefix_template() { # make_prefix_template FOLDER
    (
        export WINEPREFIX="$1/prefix" HOME="$1/home" WINEDEBUG=-all
        rm -rf "$1"
        mkdir -p "$HOME"
        boot_test_prefix
    )
    export E2E_PREFIX_TEMPLATE="$1"
}

# A fresh prefix with its own HOME in FOLDER: a copy of E2E_PREFIX_TEMPLATE's when there is one,
# booted otherwise. The runs of every prefix made there add their message boxes to
# FOLDER/message-boxes.log.
relay_log=""
new_prefix() { # new_prefix FOLDER
    export WINEPREFIX="$1/prefix" HOME="$1/home" WINEDEBUG=-all
    rm -rf "$WINEPREFIX" "$HOME"
    mkdir -p "$HOME"
    if [ -n "${E2E_PREFIX_TEMPLATE:-}" ]; then
        cp -a "$E2E_PREFIX_TEMPLATE/prefix" "$WINEPREFIX"
        # The person's folders (Desktop, Documents...) are links into the HOME the prefix was
        # booted with: they lead into this test's own instead.
        local link target
        while IFS= read -r -d '' link; do
            target=$(readlink "$link")
            case $target in
            "$E2E_PREFIX_TEMPLATE/home" | "$E2E_PREFIX_TEMPLATE/home/"*)
                ln -sfn "$HOME${target#"$E2E_PREFIX_TEMPLATE/home"}" "$link"
                ;;
            esac
        done < <(find "$WINEPREFIX/drive_c/users" -type l -print0)
    else
        boot_test_prefix
    fi
    relay_log="$1/message-boxes.log"
    wineserver -p
}

# A test's Wine session lasts from new_prefix to finish, as a Windows session outlives the
# programs started in it. A session that ends with its last program is taken down, desktop and
# services too, and started again by the next one; three tests failed now and then where Wine
# could not start a program right after the one before it had ended (cmd, a file holder, the
# product a second start launched), and a kept session never passes through that moment.
# end_session ends the session, with every program still running, and starts a new one, which
# reads anew what a session reads once (the display's density, the prefix's drives).
end_session() {
    end_prefix
    wineserver -w
    wineserver -p
}

# Wine's message box font has no Persian letters: for a photograph the prefix's boxes write in
# DejaVu Sans, which has Persian and Latin letters alike (Noto Sans Arabic lacks the Latin ones
# of a path). A LOGFONTW of 92 bytes: height, width, escapement, orientation, weight, eight
# bytes of flags and character set, then the face name in UTF-16.
persian_message_font() {
    local font
    font=$(python3 -c '
import struct
face = "DejaVu Sans".encode("utf-16-le").ljust(64, b"\0")
print((struct.pack("<5i8B", -15, 0, 0, 0, 400, 0, 0, 0, 178, 0, 0, 0, 0) + face).hex())')
    wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v MessageFont /t REG_BINARY \
        /d "$font" /f >/dev/null 2>&1
}

# The message boxes the program asked for, one a line: the flags in hex, a tab, and the text as
# far as the trace gives it (it cuts long ones short), its line ends written as \n.
message_boxes() {
    [ -f "$relay_log" ] || return 0
    python3 - "$relay_log" <<'PY'
import re, sys
call = re.compile(r'Call user32\.MessageBoxW\([0-9a-f]+,[0-9a-f]+ L"((?:[^"\\]|\\.)*)"(?:\.\.\.)?,'
                  r'[0-9a-f]+(?: L"(?:[^"\\]|\\.)*"(?:\.\.\.)?)?,([0-9a-f]+)\)')
escape = re.compile(r'\\([0-9a-f]{4}|x[0-9a-f]{2}|.)')
named = {"n": "\\n", "r": "\\r", "t": "\\t"}
def character(found):
    code = found.group(1)
    if len(code) == 4 or code.startswith("x") and len(code) == 3:
        return chr(int(code.lstrip("x"), 16))
    return named.get(code, code)
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    found = call.search(line)
    if found:
        print(found.group(2), escape.sub(character, found.group(1)), sep="\t")
PY
}

# Whether every message box whose text holds Persian letters asked for right-to-left reading
# and right alignment (MB_RTLREADING 0x100000, MB_RIGHT 0x80000).
persian_boxes_right_to_left() {
    message_boxes | python3 -c '
import sys
wrong = 0
for line in sys.stdin:
    flags, text = line.rstrip("\n").split("\t", 1)
    persian = any(0x0620 <= ord(c) <= 0x06FF for c in text)
    if persian and int(flags, 16) & 0x180000 != 0x180000:
        print("  a Persian box without right-to-left flags:", flags, text[:80])
        wrong = 1
sys.exit(wrong)'
}

end_prefix() {
    wineserver -k 2>/dev/null || true
}

# Ends a test: its prefix's processes, the count of its checks, and its exit status.
finish() {
    end_prefix
    if [ -s "$relay_log" ]; then
        check "every Persian message box asked for right to left" persian_boxes_right_to_left
    fi
    echo "  checks: $checks_passed passed, $checks_failed failed"
    [ "$checks_failed" -eq 0 ]
    exit
}

# Ends a test that cannot run on this machine; run-all.sh counts it as skipped, never as passed.
readonly SKIPPED=77
skip() { # skip REASON
    log "skipped: $1"
    end_prefix
    exit "$SKIPPED"
}

# The last lines Wine wrote on the error stream of the run start_setup_with started, if any.
log_wine_last_words() {
    if [ -n "${exit_record:-}" ] && [ -s "$exit_record.wine" ]; then
        log "Wine's last words: $(tail -n 5 "$exit_record.wine" | tr '\n' ' ')"
    fi
}

# What was on the display when a window the test waited for was missing, and whether the
# started program still ran, with what Wine said: a run that never showed its screen leaves no
# log of its own.
describe_display() {
    local id
    for id in $(visible_windows); do
        log "shown: window $id \"$(xdotool getwindowname "$id" 2>/dev/null)\""
    done
    [ -n "$setup_pid" ] || return 0
    if setup_ended; then
        log "the started program has ended"
    else
        log "the started program still runs"
    fi
    log_wine_last_words
}

# A window the test cannot go on without.
need() { # need WINDOW_ID DESCRIPTION
    if [ -z "$1" ]; then
        check "$2" false
        describe_display
        finish
    fi
    check "$2" true
}

# Runs COMMAND until it succeeds or SECONDS have passed; succeeds when COMMAND did.
wait_until() { # wait_until SECONDS COMMAND...
    local deadline
    deadline=$(awk -v now="$(date +%s.%N)" -v wait="$1" 'BEGIN { printf "%.3f", now + wait }')
    shift
    until "$@"; do
        awk -v now="$(date +%s.%N)" -v deadline="$deadline" 'BEGIN { exit !(now >= deadline) }' &&
            return 1
        sleep 0.1
    done
}

# Has another program (the build's holdfile.exe) hold the prefix's FILE as MODE says: open, read,
# write or load. Succeeds once it holds it, within 30 seconds. A holder that ends without holding
# it, as when Wine under load failed to start a helper, is logged with its exit status and what
# it wrote, and started once more.
holder_pid="" holder_ready=""
hold_file() { # hold_file MODE FILE
    holder_ready="$(drive_c)/holder-ready"
    rm -f "$holder_ready"
    local said try status
    said="$(dirname "$WINEPREFIX")/holder.out"
    for try in 1 2; do
        wine "$E2E_BUILD/tests/win32/holdfile.exe" "$1" "$2" 'C:\holder-ready' >"$said" 2>&1 &
        holder_pid=$!
        wait_until 30 holder_settled
        [ -e "$holder_ready" ] && return 0
        status=running
        kill -0 "$holder_pid" 2>/dev/null || { wait "$holder_pid"; status=$?; }
        log "try $try: the holder of $2 did not hold it (status $status):" \
            "$(tail -n 3 "$said" | tr '\n' ' ')"
        kill "$holder_pid" 2>/dev/null
        wait "$holder_pid" 2>/dev/null
    done
    return 1
}
holder_settled() { [ -e "$holder_ready" ] || ! kill -0 "$holder_pid" 2>/dev/null; }

# Tells the holder to let go, and waits for it to end.
release_file() {
    rm -f "$holder_ready"
    wait "$holder_pid" 2>/dev/null
}

# The value of the prefix's environment variable NAME, as cmd expands it. Under load Wine has
# once failed to start cmd and printed its own complaint in place of the value, so the answer is
# asked for again, up to five times, until it matches PATTERN (an extended regular expression).
wine_environment() { # wine_environment NAME PATTERN
    local value try
    for try in 1 2 3 4 5; do
        value=$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r\n')
        if grep -qE "$2" <<<"$value"; then
            printf '%s' "$value"
            return 0
        fi
        log "try $try: cmd gave \"$value\" for %$1%" >&2
        sleep 1
    done
    return 1
}

# On Windows the desktop and its description of the display are there before a program starts.
# A Wine session makes them when its first program starts, and a screen placed meanwhile may be
# centred on a stand-in display of 1024 x 768 and cut off there. The session is started, and
# its display settled, before the program. The helper comes with a build named in E2E_BUILD
# (the end-to-end tests, the sample run); elsewhere the program starts as it is.
settle_display() {
    [ -n "${E2E_BUILD:-}" ] || return 0
    local ready="$E2E_BUILD/tests/win32/displayready.exe"
    if [ ! -f "$ready" ]; then
        log "no displayready.exe in the build folder: the program starts with the session"
        return
    fi
    local size
    read -ra size <<<"$(xdotool getdisplaygeometry)"
    wine "$ready" "${size[@]}" >/dev/null 2>&1 ||
        log "the Wine session did not describe its display as ${size[0]} x ${size[1]}"
}

# Where the program's messages from Wine go; a test that traces the program names a file.
setup_log=/dev/null
# What the program is started through, if anything: a launcher and its arguments, before the
# program's name.
setup_through=()
setup_pid=""
start_setup() { # start_setup MEDIUM
    settle_display
    if [ "$setup_log" = /dev/null ]; then
        # Untraced otherwise, the program's message boxes are, for finish to read.
        (cd "$1" && WINEDEBUG=-all,+relay exec wine "${setup_through[@]}" setup.exe) \
            >/dev/null 2>>"${relay_log:-/dev/null}" &
    else
        (cd "$1" && exec wine "${setup_through[@]}" setup.exe) >/dev/null 2>>"$setup_log" &
    fi
    setup_pid=$!
}

# Starts setup.exe on the medium and moves by Enter from the welcome screen to the destination
# screen, whose window id it puts in destination. A script whose start is slowed on purpose (a
# relay trace of every call) gives the welcome screen longer in welcome_wait (seconds).
destination=""
welcome_wait=60
start_at_destination() { # start_at_destination MEDIUM
    start_setup "$1"
    local welcome
    welcome=$(wait_window "$TITLE_WELCOME" "$welcome_wait")
    need "$welcome" "the welcome screen is shown"
    press "$welcome" Return
    destination=$(wait_window "$TITLE_DESTINATION")
    need "$destination" "Enter moves to the destination screen"
}

# Waits until setup.exe has ended and sets setup_exit to its exit code, or to "running" after
# the timeout. Runs in the shell that started it, which alone can collect the exit code.
setup_exit=""
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }

# The ids of the visible windows, sorted.
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
# The ids of every window shown, beyond those in BEFORE, until the started program ends or the
# time is up; nothing when none was.
windows_shown_until_exit() { # windows_shown_until_exit BEFORE SECONDS
    local shown="" now deadline=$((SECONDS + $2))
    while ! setup_ended && [ "$SECONDS" -lt "$deadline" ]; do
        now=$(comm -13 <(echo "$1") <(visible_windows))
        [ -n "$now" ] && shown="$shown $now"
        sleep 0.1
    done
    echo "$shown"
}
wait_setup_exit() { # wait_setup_exit SECONDS
    setup_exit=running
    wait_until "$1" setup_ended || return
    setup_exit=0
    wait "$setup_pid" || setup_exit=$?
}

# Starts setup.exe on the medium with the arguments through the build's exitcode.exe, which
# waits for it and prints its whole exit code: a Unix exit status keeps only its low byte.
exit_record=""
start_setup_with() { # start_setup_with MEDIUM ARGUMENT...
    local medium=$1
    shift
    exit_record=$(mktemp)
    (cd "$medium" && exec wine "$E2E_BUILD/tests/win32/exitcode.exe" setup.exe "$@") \
        >"$exit_record" 2>"$exit_record.wine" &
    setup_pid=$!
}

# Waits like wait_setup_exit and sets setup_code to setup.exe's whole exit code, or to
# "running" after the timeout, or "unknown" when it could not be read.
setup_code=""
wait_setup_code() { # wait_setup_code SECONDS
    wait_setup_exit "$1"
    setup_code=$setup_exit
    [ "$setup_exit" = running ] && return
    setup_code=$(tr -d '\r\n' <"$exit_record")
    if [ -z "$setup_code" ]; then
        # Nothing was printed: Wine itself may have failed to start the run, and said why.
        setup_code=unknown
        log_wine_last_words
    fi
    rm -f "$exit_record" "$exit_record.wine"
}

# The error box carries the application's title, like the application's own window of no size;
# its id, empty when none is shown.
readonly TITLE_APPLICATION='^برنامه نصب $'
error_box() {
    local id
    for id in $(xdotool search --onlyvisible --name "$TITLE_APPLICATION" 2>/dev/null); do
        if [ "$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')" != 1x1 ]; then
            echo "$id"
            return
        fi
    done
}

visible_window() { # visible_window TITLE_REGEX: the window id, empty when none is shown
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
window_shown() { [ -n "$(visible_window "$1")" ]; }
window_hidden() { [ -z "$(visible_window "$1")" ]; }

# Waits for a window to be shown and prints its id; empty after the timeout (60 s: a busy
# machine starts Wine slowly). A screen just shown takes no click within the double-click
# time, so the id comes after that.
wait_window() { # wait_window TITLE_REGEX [SECONDS]
    wait_until "${2:-60}" window_shown "$1" || return 0
    sleep 0.7
    visible_window "$1"
}

wait_window_gone() { # wait_window_gone TITLE_REGEX [SECONDS]
    wait_until "${2:-10}" window_hidden "$1"
}

press() { # press WINDOW KEY...
    local window=$1
    shift
    xdotool key --window "$window" "$@" 2>/dev/null
    sleep 0.5
}

click() { # click WINDOW X Y
    xdotool mousemove --window "$1" "$2" "$3" click 1 2>/dev/null
    sleep 0.5
}

shot() { # shot FILE
    mkdir -p "$(dirname "$1")"
    import -window root "$1"
}

drive_c() { echo "$WINEPREFIX/drive_c"; }

# A message box that ends the program before anything is installed: shown with the screen
# SCREEN_TITLE not shown behind it, and photographed; after OK the program ends with exit
# code 0 and nothing is installed.
box_ends_setup() { # box_ends_setup BOX_TITLE WHAT SHOT SCREEN_TITLE
    local box
    box=$(wait_window "$1")
    need "$box" "$2: a message box is shown"
    shot "$3"
    check "$2: no screen is shown behind it" test -z "$(visible_window "$4")"
    press "$box" Return
    wait_setup_exit 20
    check "$2: after OK the program ends with exit code 0" test "$setup_exit" = 0
    check "$2: nothing is installed" test ! -e "$(drive_c)/Vorkalindex"
}

registry_text() { # registry_text KEY NAME: the data of a string value of the prefix's registry
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +REG_SZ +/, ""); print }'
}

# uninstall_value NAME: the data of a value of the uninstall entry
uninstall_value() { registry_text "$UNINSTALL_KEY" "$1"; }

# sample_registration NAME: what the sample library's registration wrote
sample_registration() { registry_text 'HKCU\Software\VorkalindexSample' "$1"; }

# the product's shortcut files in the prefix's profiles, the all-users Start menu or HOME
product_links() {
    find "$WINEPREFIX/drive_c/users" "$WINEPREFIX/drive_c/ProgramData" "$HOME" \
        -name "$PRODUCT_TITLE.lnk" 2>/dev/null | sort -u
}

# An installation of the sample medium into C:\Vorkalindex is whole: the product tree without
# what the copy leaves out, the program files, the uninstall entry and both shortcuts.
check_whole_installation() {
    local installed file
    installed="$(drive_c)/Vorkalindex"
    for file in Vorkalindex.EXE Uninstall.EXE INSTALL.CFG readme.txt docs/guide.txt \
        "docs/راهنما.txt" data/tables/words.dat; do
        check "installed: $file" test -s "$installed/$file"
    done
    check "installed: the empty folder data/cache" test -d "$installed/data/cache"
    check "left out: the empty file" test ! -e "$installed/data/empty.dat"
    check "left out: the hidden file" test ! -e "$installed/.hidden-notes.txt"
    check "left out: the shipped .dat names" test ! -e "$installed/Vorkalindex.dat"
    check "uninstall entry names the program" \
        test "$(uninstall_value MainProgram)" = 'C:\Vorkalindex\Vorkalindex.exe'
    check "uninstall entry names the uninstaller" \
        test "$(uninstall_value UninstallString)" = 'C:\Vorkalindex\Uninstall.exe'
    check "a desktop shortcut and a Start-menu shortcut in its group" \
        test "$(product_links | wc -l)" -eq 2 -a "$(product_links | grep -c /Tolvenmarkhesti/)" -eq 1
    check "the library registered itself in a single-threaded apartment" \
        test "$(sample_registration Apartment)" = single
}
