#!/usr/bin/env bash
# The boxes shown before any screen speak Persian from right to left, with every switch name and
# argument fenced as one left-to-right run: /? lists the switches, an unknown switch is named
# above that list, a setup.exe without a medium names the CAB folder, and one started alone from
# the temporary folder, as the shell starts it from inside a zip file, says to unpack the whole
# archive first. Wine draws every box left to right, so what the program asked for is read from
# the trace of its MessageBoxW calls: its flags and its text as far as the trace gives it, and the
# whole text from the box itself (the build's boxtext). The photographs are taken with a Persian
# font.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
readonly TITLE_INFORMATION='^Information$' TITLE_WARNING='^Warning$'
# Left-to-right embedding and its end.
readonly LRE=$'\u202a' PDF=$'\u202c'
# MB_RTLREADING | MB_RIGHT, with the information or the warning icon.
readonly RTL_INFORMATION=$((0x180040)) RTL_WARNING=$((0x180030))

new_prefix "$work"
persian_message_font

# Starts FOLDER's setup.exe with the arguments, its message boxes traced after those traced
# before.
traced_before=0
start_traced() { # start_traced FOLDER ARGUMENT...
    local folder=$1
    shift
    traced_before=$(message_boxes | wc -l)
    settle_display
    (cd "$folder" && WINEDEBUG=-all,+relay exec wine setup.exe "$@") >/dev/null 2>>"$relay_log" &
    setup_pid=$!
}

box_text_program="${E2E_BUILD:-}/tests/win32/boxtext.exe"
[ -f "$box_text_program" ] || skip "no boxtext.exe in the build folder named by E2E_BUILD"

# The box the program last started asked for, whose text begins with WORDS: flags, a tab, the
# text as far as the trace gives it.
box_asked() { message_boxes | tail -n +$((traced_before + 1)) | grep -F -- "$1" | tail -n 1; }
box_traced() { [ -n "$(box_asked "$1")" ]; }
flags_are() { test "$(($(printf '0x%s' "$(cut -f1 <<<"$1")") & $2))" = "$2"; }

# Shows a box titled TITLE whose text begins with WORDS, photographs it, takes OK and sees the
# program end with the exit code's low byte CODE, as a Unix exit status keeps it; the traced call
# is left in asked, the box's whole text in shown.
asked="" shown=""
shows_asked() {
    local traced
    traced=$(cut -f2 <<<"$asked")
    [ -n "$traced" ] && [[ $shown == "$traced"* ]]
}
box_of_start() { # box_of_start TITLE WORDS SHOT WHAT CODE
    local box
    box=$(wait_window "$1")
    need "$box" "$4: a box is shown"
    wait_until 5 box_traced "$2"
    asked=$(box_asked "$2")
    log "asked for: $asked"
    shown=$(LC_ALL=C.UTF-8 wine "$box_text_program" "${1:1:-1}" 2>/dev/null | tr -d '\r')
    log "shown: $shown"
    check "$4: the box shows the text asked for" shows_asked
    shot "$3"
    press "$box" Return
    wait_setup_exit 20
    check "$4: after OK the program ends with exit code $5" test "$setup_exit" = "$5"
}

start_traced "$medium" '/?'
box_of_start "$TITLE_INFORMATION" "برنامه نصب اين دستورها را مي پذيرد:" "$screens/01-switches.png" \
    "/?" 0
check "/?: the box is right to left, right aligned, with the information icon" \
    flags_are "$asked" "$RTL_INFORMATION"
check "/?: /quiet is fenced and described in Persian" \
    grep -qF "\\n$LRE/quiet$PDF: بدون هيچ پنجره" <<<"$asked"
check "/?: /dir= is fenced and described in Persian, its example fenced too" \
    grep -qF "\\n$LRE/dir=...$PDF: شاخه مقصد نصب، مثلا $LRE/dir=D:\\Vorkalindex$PDF\\n" <<<"$shown"

start_traced "$medium" /bogus
box_of_start "$TITLE_WARNING" "دستور اجراي برنامه نصب نادرست" "$screens/02-unknown-switch.png" \
    "an unknown switch" $((1639 % 256))
check "an unknown switch: the box is right to left, right aligned, with the warning icon" \
    flags_are "$asked" "$RTL_WARNING"
check "an unknown switch: the box names it fenced" \
    grep -qF "دستور اجراي برنامه نصب نادرست مي باشد: «$LRE/bogus$PDF»" <<<"$asked"
check "nothing is installed" test ! -e "$(drive_c)/Vorkalindex"

# setup.exe alone in a folder: no medium beside it nor in its current folder.
lonely="$work/lonely"
mkdir -p "$lonely"
cp "$medium/setup.exe" "$lonely/"
start_traced "$lonely"
box_of_start "$TITLE_WARNING" "رسانه نصب برنامه" "$screens/03-no-medium.png" "without a medium" 0
check "without a medium: the notice names the CAB folder" \
    grep -qF "شاخه CAB در كنار برنامه نصب نيست" <<<"$shown"
check "without a medium: the box is right to left" flags_are "$asked" "$RTL_WARNING"

# setup.exe alone in a folder of the account's temporary folder, where the shell puts it when it
# is started from inside a zip file.
temporary=$(wine_environment TEMP '^[A-Za-z]:\\')
need "$temporary" "the account's temporary folder is known"
unpacked="$(winepath -u "$temporary" 2>/dev/null)/Temp1_vorkalindex-1.0.0.0.zip"
mkdir -p "$unpacked"
cp "$medium/setup.exe" "$unpacked/"
start_traced "$unpacked"
box_of_start "$TITLE_WARNING" "رسانه نصب برنامه" "$screens/04-inside-a-zip.png" \
    "started from inside a zip" 0
check "started from inside a zip ($temporary): the notice says where setup.exe runs from" \
    grep -qF "برنامه نصب از يك شاخه موقت اجرا شده است" <<<"$shown"
check "started from inside a zip: the notice says to unpack the whole archive" \
    grep -qF "همه محتواي فايل فشرده را در يك شاخه استخراج كنيد" <<<"$shown"
check "nothing is installed" test ! -e "$(drive_c)/Vorkalindex"
finish
