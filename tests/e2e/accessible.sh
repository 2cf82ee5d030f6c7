# A screen reader's view of the screens, read from another process by the accessibletree test
# program of the Windows build, which finds a screen by its window class. Sourced after lib.sh.

readonly CLASS_WELCOME=VorkalindexWelcome
readonly CLASS_DESTINATION=VorkalindexDestination
readonly CLASS_CHOOSER=VorkalindexChooser
readonly CLASS_QUIT=VorkalindexQuit

accessible_tree_program="${E2E_BUILD:-}/tests/win32/accessibletree.exe"

# Skips the test when the build has no accessibletree (built with BUILD_TESTING_WIN32=ON).
need_accessible_tree() {
    [ -n "${E2E_BUILD:-}" ] && [ -f "$accessible_tree_program" ] ||
        skip "no accessibletree.exe in the build folder (configure it with BUILD_TESTING_WIN32=ON)"
}

# The tree of a screen: one line a part, "id role states name value shortcut", tab-separated.
tree_of() { # tree_of CLASS
    LC_ALL=C.UTF-8 wine "$accessible_tree_program" list "$1" 2>/dev/null | tr -d '\r'
}

# The tree read from an object that was taken MILLISECONDS before.
held_tree_of() { # held_tree_of CLASS MILLISECONDS
    LC_ALL=C.UTF-8 wine "$accessible_tree_program" hold "$1" "$2" 2>/dev/null | tr -d '\r'
}

# Runs the default action of the visible part of that name, as a reader's "press" does.
press_named() { # press_named CLASS NAME
    LC_ALL=C.UTF-8 wine "$accessible_tree_program" press "$1" "$2" 2>/dev/null
    sleep 0.5
}

# Posts the press of the hot-spot of that number straight to the screen, as any program can.
post_press() { # post_press CLASS HOTSPOT
    wine "$accessible_tree_program" post "$1" "$2" 2>/dev/null
    sleep 0.5
}

# Whether the screen's tree is the expected one; a difference is printed.
tree_is() { # tree_is CLASS EXPECTED [NORMALISE_SED]
    local actual
    actual=$(tree_of "$1" | sed "${3:-}")
    if [ "$actual" != "$2" ]; then
        diff <(echo "$2") <(echo "$actual") | sed 's/^/    /'
        return 1
    fi
}

# The state words of the visible-or-not part of that name.
part_states() { # part_states CLASS NAME
    tree_of "$1" | awk -F'\t' -v name="$2" '$4 == name { print $3; exit }'
}
part_shown() { # part_shown CLASS NAME
    local states
    states=$(part_states "$1" "$2")
    [ -n "$states" ] && [[ $states != *invisible* ]]
}

# The id of the part the keyboard is on: 0 for the screen itself, -1 when it is in a control of
# the system (drive box, folder list) or elsewhere.
focused_part() { # focused_part CLASS
    tree_of "$1" | awk -F'\t' '$1 == "focus" { print $2 }'
}
focused_name() { # focused_name CLASS
    local tree id
    tree=$(tree_of "$1")
    id=$(awk -F'\t' '$1 == "focus" { print $2 }' <<<"$tree")
    awk -F'\t' -v id="$id" '$1 == id && id > 0 { print $4 }' <<<"$tree"
}
