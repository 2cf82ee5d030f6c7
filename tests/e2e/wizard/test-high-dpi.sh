#!/usr/bin/env bash
# The wizard on a desktop of 192 dots an inch (200%): every screen is twice its size, shows the
# pictures drawn at 200% pixel for pixel, takes clicks where those pictures draw the buttons,
# and installs. A screenshot of every screen is saved.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The welcome screen at 200% is 1584 x 964: a display smaller than that gets an X server of its
# own, large enough.
if [ -z "${HIGH_DPI_DISPLAY:-}" ]; then
    size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2 }')
    if [ "${size%x*}" -lt 1600 ] 2>/dev/null || [ "${size#*x}" -lt 1000 ] 2>/dev/null ||
        [ -z "$size" ]; then
        export HIGH_DPI_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 2048x1536x24 -nolisten tcp" bash "$0" "$@"
    fi
fi

source "$here/../lib.sh"
medium=$1 work=$2 screens=$3
readonly DPI=192

new_prefix "$work"
# Wine takes the desktop's density from the user's LogPixels, read when a process starts.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DPI" /f >/dev/null 2>&1
end_session

# A point of a screen at 100%, in its window at 200%.
doubled() { echo $(($1 * 2)) $(($2 * 2)); }
click_at() { # click_at WINDOW X Y, X and Y at 100%
    local point
    read -ra point <<<"$(doubled "$2" "$3")"
    click "$1" "${point[0]}" "${point[1]}"
}
window_size() { # window_size WINDOW: "WIDTHxHEIGHT"
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ { print $2 }'
}
window_origin() { # window_origin WINDOW: "X Y" on the screen
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Position:/ { split($2, p, ","); print p[1], p[2] }'
}

# The pixels of the screen where a picture lies, compared with the picture drawn at 200%: an
# area of it (at 100%, in the picture) that the program draws nothing over must be exactly the
# picture's pixels, which a picture stretched from 100% never is. The screen is photographed
# into SHOT until it shows them, for a few seconds: a window is painted after it is mapped.
shows_picture_pixels() { # shows_picture_pixels WINDOW SHOT GIF PICTURE_LEFT PICTURE_TOP X Y W H
    local origin
    read -ra origin <<<"$(window_origin "$1")"
    local x=$((origin[0] + $4 * 2 + $6 * 2)) y=$((origin[1] + $5 * 2 + $7 * 2))
    local w=$(($8 * 2)) h=$(($9 * 2))
    convert "$3" -background 'rgb(192,192,192)' -flatten \
        -crop "${w}x${h}+$(($6 * 2))+$(($7 * 2))" +repage "$work/drawn.png"
    local differing attempt
    for attempt in $(seq 20); do
        [ "$attempt" = 1 ] || sleep 0.25
        shot "$2"
        convert "$2" -crop "${w}x${h}+${x}+${y}" +repage "$work/shown.png"
        differing=$(compare -metric AE "$work/shown.png" "$work/drawn.png" null: 2>&1)
        [ "$differing" = 0 ] && break
    done
    log "pixels differing from the 200% picture: $differing of $((w * h))"
    [ "$differing" = 0 ]
}

pictures="$here/../../../assets"

start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
check "the welcome screen is 1584 x 964" test "$(window_size "$welcome")" = 1584x964
check "the welcome screen shows the 200% picture pixel for pixel" shows_picture_pixels \
    "$welcome" "$screens/01-welcome.png" "$pictures/welcome-200.gif" 158 0 40 130 395 300
click_at "$welcome" "${WELCOME_NEXT[@]}"

destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "a click on the drawn Next step moves to the destination screen"
check "the welcome screen is hidden" wait_window_gone "$TITLE_WELCOME"
check "the destination screen is 950 x 964" test "$(window_size "$destination")" = 950x964
check "the destination screen shows the 200% picture pixel for pixel" shows_picture_pixels \
    "$destination" "$screens/02-destination.png" "$pictures/destination-200.gif" 0 0 40 130 \
    395 60
click_at "$destination" "${DESTINATION_CHANGE[@]}"

chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "a click on the drawn change button opens the folder chooser"
shot "$screens/03-chooser.png"
check "the folder chooser is 950 x 964" test "$(window_size "$chooser")" = 950x964
click_at "$chooser" "${CHOOSER_CANCEL[@]}"
check "a click on the drawn Cancel closes the chooser" wait_window_gone "$TITLE_CHOOSER"

sleep 0.7
click_at "$destination" "${DESTINATION_CLOSE[@]}"
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "a click on the drawn close button opens the quit confirmation"
shot "$screens/04-quit.png"
# Its 2-pixel margin is 4 pixels at 200%.
check "the quit confirmation is 958 x 972" test "$(window_size "$quit")" = 958x972
click_at "$quit" "${QUIT_NO[@]}"
check "a click on the drawn No closes the quit confirmation" wait_window_gone "$TITLE_QUIT"

sleep 0.7
click_at "$destination" "${DESTINATION_NEXT[@]}"
both_links() { [ "$(product_links | wc -l)" -ge 2 ]; }
check "a click on the drawn Next step installs" wait_until 30 both_links
sleep 1
check "the finished screen shows the 200% picture pixel for pixel" shows_picture_pixels \
    "$destination" "$screens/05-finished.png" "$pictures/finished-200.gif" 0 0 40 130 395 130
click_at "$destination" "${DESTINATION_FINISH[@]}"
wait_setup_exit 20
check "a click on the drawn Finish ends the program with exit code 0" test "$setup_exit" = 0
check "installed: the program" test -s "$(drive_c)/Vorkalindex/Vorkalindex.EXE"
finish
