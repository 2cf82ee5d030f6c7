#!/usr/bin/env bash
# What a screen reader finds on each screen, read from another process: the screen's name and
# description, its drawn buttons as named push buttons, its labels as static text and its bars
# as progress bars, with their states. Then a whole installation through the buttons' default
# actions alone, as a reader's "press" does it: no click and no key.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../accessible.sh"
medium=$1 work=$2 screens=$3
need_accessible_tree

readonly T=$'\t'

# Columns: id, role, states, name, value, keyboard shortcut; id 0 is the screen itself.
readonly WELCOME_TREE="0${T}dialog${T}focusable,focused${T}به برنامه نصب وركاليندكس خوش آمديد${T}${T}
description${T}اين برنامه وركاليندكس را روي رايانه شما نصب مي‌كند. هشدار: اين نرم‌افزار از حمايت قانوني حقوق پديدآورندگان خود برخوردار است. هرگونه كپي‌برداري، تكثير يا توزيع تمام يا بخشي از آن بدون اجازه پديدآورندگان ممنوع است و پيگرد قانوني دارد. براي ادامه، دكمه «مرحله بعد» را بزنيد.
1${T}pushbutton${T}normal${T}بستن${T}${T}Esc
2${T}pushbutton${T}normal${T}مرحله بعد${T}${T}Enter
focus${T}0"

readonly DESTINATION_TREE="0${T}dialog${T}focusable,focused${T}مسير نصب برنامه${T}${T}
description${T}وركاليندكس در مسير زير نصب مي‌شود. براي تغيير مسير، دكمه سه‌نقطه كنار آن را بزنيد.
1${T}pushbutton${T}normal${T}بستن${T}${T}Esc
2${T}statictext${T}readonly${T}C:\Vorkalindex${T}${T}
3${T}pushbutton${T}normal${T}تغيير مسير نصب${T}${T}F4
4${T}statictext${T}invisible,readonly${T}سيستم در حال انتقال اطلاعات لطفا براي لحظاتي صبر کنيد${T}${T}
5${T}statictext${T}readonly${T}Tolvenmarkhesti${T}${T}
6${T}statictext${T}readonly${T}${T}${T}
7${T}progressbar${T}invisible,readonly${T}پيشرفت نصب${T}0%${T}
8${T}pushbutton${T}normal${T}مرحله بعد${T}${T}Enter
9${T}pushbutton${T}invisible${T}پايان${T}${T}Enter
10${T}pushbutton${T}normal${T}مرحله قبل${T}${T}Backspace
focus${T}0"

# The quit confirmation's caption is a single space; its name asks the question.
readonly QUIT_TREE="0${T}dialog${T}focusable,focused${T}آيا مي‌خواهيد از برنامه نصب خارج شويد؟${T}${T}
description${T}نصب وركاليندكس كامل نخواهد شد.
1${T}pushbutton${T}normal${T}بله${T}${T}Enter
2${T}pushbutton${T}normal${T}خير${T}${T}Esc
focus${T}0"

readonly FINISHED_QUIT_TREE="0${T}dialog${T}focusable,focused${T}آيا مي‌خواهيد از برنامه نصب خارج شويد؟${T}${T}
description${T}
1${T}pushbutton${T}normal${T}بله${T}${T}Enter
2${T}pushbutton${T}normal${T}خير${T}${T}Esc
focus${T}0"

# The drive's figures differ from machine to machine: digits are read as N. Each is read before
# its unit.
readonly CHOOSER_TREE="0${T}dialog${T}focusable${T}تعيين مسير نصب${T}${T}
description${T}شاخه‌اي را براي نصب برگزينيد
1${T}statictext${T}readonly${T}C:\\${T}${T}
2${T}statictext${T}readonly${T}مقدار ظرفيت كل ديسك:${T}${T}
3${T}statictext${T}readonly${T}N${T}${T}
4${T}statictext${T}readonly${T}KB${T}${T}
5${T}statictext${T}readonly${T}:مقدار فضاي خالي${T}${T}
6${T}statictext${T}readonly${T}N${T}${T}
7${T}statictext${T}readonly${T}KB${T}${T}
8${T}progressbar${T}readonly${T}فضاي پرشده ديسك${T}N%${T}
9${T}pushbutton${T}focusable${T}تأييد${T}${T}
10${T}pushbutton${T}focusable${T}انصراف${T}${T}Esc
focus${T}-1"
readonly DIGITS_AS_N='s/\t[0-9][0-9,]*/\tN/g'

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
check "the welcome screen's tree" tree_is $CLASS_WELCOME "$WELCOME_TREE"

press_named $CLASS_WELCOME "مرحله بعد"
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "pressing Next step moves to the destination screen"
check "the welcome screen is hidden" wait_window_gone "$TITLE_WELCOME"
check "the destination screen's tree" tree_is $CLASS_DESTINATION "$DESTINATION_TREE"

press_named $CLASS_DESTINATION "بستن"
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "pressing the close button opens the quit confirmation, captioned with a space"
check "the quit confirmation's tree" tree_is $CLASS_QUIT "$QUIT_TREE"
check "the destination screen behind it is unavailable" \
    test "$(part_states $CLASS_DESTINATION "مرحله بعد")" = unavailable
# A press goes out as a message, which any program can post while the screen is unavailable.
readonly HOT_SPOT_DESTINATION_NEXT=3
post_press $CLASS_DESTINATION $HOT_SPOT_DESTINATION_NEXT
check "a press of Next step under the quit confirmation starts nothing" \
    test "$(part_states $CLASS_DESTINATION "مرحله بعد")" = unavailable -a \
    ! -e "$(drive_c)/Vorkalindex"
check "the quit confirmation stays open" window_shown "$TITLE_QUIT"
press_named $CLASS_QUIT "خير"
check "pressing No closes the quit confirmation" wait_window_gone "$TITLE_QUIT"

press_named $CLASS_DESTINATION "تغيير مسير نصب"
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "pressing the change button opens the folder chooser"
check "the folder chooser's tree" tree_is $CLASS_CHOOSER "$CHOOSER_TREE" "$DIGITS_AS_N"
shot "$screens/01-chooser.png"
press_named $CLASS_CHOOSER "انصراف"
check "pressing Cancel closes the chooser" wait_window_gone "$TITLE_CHOOSER"
check "the path is unchanged" part_shown $CLASS_DESTINATION 'C:\Vorkalindex'

# A reader keeps the object it was given: what it reads later is the screen as it is then.
held_tree_of $CLASS_DESTINATION 8000 >"$work/held-tree.txt" &
held=$!
sleep 2
press_named $CLASS_DESTINATION "مرحله بعد"
finished() { part_shown $CLASS_DESTINATION "پايان"; }
check "pressing Next step installs, and the Finish button appears" wait_until 60 finished
wait "$held"
check "an object taken before the run reads the finished screen's Finish button" \
    grep -q "${T}pushbutton${T}normal${T}پايان${T}" "$work/held-tree.txt"
shot "$screens/02-finished.png"
tree=$(tree_of $CLASS_DESTINATION)
check "the finished screen is named so" \
    grep -q "^0${T}dialog${T}[a-z,]*${T}نصب وركاليندكس به پايان رسيد${T}" <<<"$tree"
check "its description congratulates" grep -q "^description${T}تبريك! " <<<"$tree"
check "Next step and Previous step are gone" \
    test "$(grep -cE "${T}invisible${T}(مرحله بعد|مرحله قبل)${T}" <<<"$tree")" = 2
check "the progress bar is gone at 100%" \
    grep -q "${T}progressbar${T}invisible,readonly${T}پيشرفت نصب${T}100%${T}" <<<"$tree"

# Over the finished screen the quit confirmation asks its question alone: the installation is
# whole, and nothing says it will be incomplete.
press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc on the finished screen opens the quit confirmation"
check "over the finished screen the quit confirmation's tree is the question alone" \
    tree_is $CLASS_QUIT "$FINISHED_QUIT_TREE"
shot "$screens/03-quit-when-finished.png"
press_named $CLASS_QUIT "خير"
check "pressing No returns to the finished screen" wait_window_gone "$TITLE_QUIT"
press_named $CLASS_DESTINATION "پايان"
wait_setup_exit 20
check "pressing Finish ends the program with exit code 0" test "$setup_exit" = 0
check "the product is installed" test -s "$(drive_c)/Vorkalindex/Vorkalindex.EXE"
check "its uninstall entry is written" test -n "$(uninstall_value MainProgram)"
finish
