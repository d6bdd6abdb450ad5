#!/usr/bin/env bash
# End to end under an X server, as users type: a date typed under French, German, Korean, Hebrew
# and Arabic locales gives the engine's prices, and no window is mirrored; Qt's own command-line options change nothing and open no file; two
# 100 000-character pastes are kept whole, and the error box quoting them fits the screen.
# Usage: e2e_input.sh PROGRAM EXPECTED-PRICES   (DISPLAY: a 1024x768x24 server, no window manager)
set -euo pipefail

program=$1
expected_prices=$2
screen_width=1024
screen_height=768

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" e2e_input
private_runtime
private_home
unset LANGUAGE LC_ALL LC_TIME LC_MESSAGES
# The program runs under env and strace: its windows are found by title alone.
find_window=window_named

# start LOCALE COMMAND...: runs the program under LOCALE and waits for its main window ($main).
start() {
    local locale=$1
    shift
    LANG=$locale "$@" &
    app=$!
    pids+=("$app")
    main=""
    titled_main_up() {
        [ -z "$(window_named '^Bidon$')" ] || fail "a command-line option retitled the program"
        main_up
    }
    wait_for 60 titled_main_up
    # Away from where the last run's " Fermer" was, so that no control shows a hover.
    xdotool mousemove --sync 1 1
    xdotool windowfocus --sync "$main"
    sleep 0.5
}

close_program() {
    click "$main" BitBtn3 # " Fermer"
    expect_exit_0 "$app" 20
}

# type_date_and_compute LOCALE TYPED SHOWN: types the date as the only entry of the date field,
# then a mileage and a guide value, and compares the prices with the engine's.
type_date_and_compute() {
    # Any script, whatever the locale the tests run under: xdotool reads its text by the locale.
    LC_ALL=C.UTF-8 xdotool type --delay 60 "$2"
    keys Tab
    xdotool type --delay 30 "95000"
    keys Tab
    xdotool type --delay 30 "9800"
    keys shift+Tab shift+Tab
    local shown
    shown=$(copied_by ctrl+a ctrl+c)
    [ "$shown" = "$3" ] || fail "$1: typing $2 shows '$shown' in the date field, not '$3'"
    click "$main" BitBtn1 # "  Effectuer le calcul"
    sleep 0.5
    local want got
    want=$("$expected_prices" 2007 3 10 95000 9800)
    got="$(text_of Edit3) $(text_of Edit4)"
    [ "$got" = "$want" ] || fail "$1: prices '$got', the engine gives '$want' for 10 March 2007"
    echo "e2e_input: $1: typed $2, the field shows $shown, prices $got"
}

# --- French: 10/03/2007; the main window as it first appears is the reference for later. ---
start fr_FR.UTF-8 "$program"
import -window "$main" "$work/plain.png"
type_date_and_compute fr_FR "10/03/2007" "10/03/2007"

# --- Two 100 000-character pastes in the guide value: kept whole, quoted whole, box on screen. ---
make_text() { python3 -c "import sys; n=100000; p=sys.argv[1]; print((p * n)[:n], end='')" "$1"; }
for piece in "mot " "x"; do
    make_text "$piece" >"$work/paste"
    # xclip serves the paste until the next copy takes the clipboard over.
    xclip -i -selection clipboard <"$work/paste"
    holds_paste() { xclip -o -selection clipboard 2>/dev/null | cmp -s - "$work/paste"; }
    wait_for 20 holds_paste
    click "$main" Edit2 # the guide value
    keys ctrl+a ctrl+v
    click "$main" BitBtn1
    box=""
    wait_for 20 box_up
    sleep 0.5
    read -r bx by bw bh < <(geometry_of "$box")
    [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le $screen_width ] &&
        [ $((by + bh)) -le $screen_height ] || fail "error box at $bx,$by ${bw}x$bh outside the screen"
    [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/error-box-${#piece}.png"
    # The box's text, read through its scrolling pane.
    xdotool mousemove --sync --window "$box" $((bw / 2)) $((bh / 3)) click 1
    copied_by ctrl+a ctrl+c >"$work/quoted"
    { printf "'"; cat "$work/paste"; printf "' n'est pas une valeur entière correcte."; } >"$work/message"
    cmp -s "$work/quoted" "$work/message" ||
        fail "the box does not quote the whole paste ($(wc -c <"$work/quoted") bytes shown)"
    keys Return
    wait_for 20 box_gone
    xdotool windowfocus --sync "$main"
    text_of Edit2 >"$work/kept"
    cmp -s "$work/kept" "$work/paste" ||
        fail "the guide value kept $(wc -c <"$work/kept") of 100000 characters"
    echo "e2e_input: a paste of 100000 characters ('$piece'…) kept whole, quoted whole in a ${bw}x$bh box"
done
close_program

# --- German (a two-digit short year in its locale) on a dark Plasma desktop: 10.03.2007 stays
# 2007, and the windows keep their light face under their fixed text colours. ---
mkdir "$work/config"
printf '%s\n' "[Colors:Button]" "BackgroundNormal=49,54,59" "ForegroundNormal=239,240,241" \
    "[Colors:Window]" "BackgroundNormal=49,54,59" "ForegroundNormal=239,240,241" \
    "[Colors:View]" "BackgroundNormal=35,38,41" "ForegroundNormal=239,240,241" >"$work/config/kdeglobals"
start de_DE.UTF-8 env XDG_CONFIG_HOME="$work/config" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
    KDE_FULL_SESSION=true "$program"
type_date_and_compute de_DE "10.03.2007" "10.03.2007"
# The colour at X Y of a window, as "R G B".
colour_at() {
    import -window "$1" "$work/window.png"
    convert "$work/window.png" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
light() { [ "$1" -gt 200 ] && [ "$2" -gt 200 ] && [ "$3" -gt 200 ]; }
click "$main" BitBtn2 # " A propos"
about=""
wait_for 20 about_up
sleep 0.3
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/dark-desktop.png"
# Beside "Rodize Software" (56,72) and above the title (30,16); the main window's face.
for place in "$about 40 80" "$about 100 8" "$main 20 196"; do
    read -r window x y <<<"$place"
    read -r r g b < <(colour_at "$window" "$x" "$y")
    light "$r" "$g" "$b" || fail "dark face ($r,$g,$b) at $x,$y of window $window under a dark desktop"
done
echo "e2e_input: de_DE on a dark Plasma desktop: the main and about windows keep a light face"
close_program

# --- Korean (". " between the parts), Hebrew and Arabic (right-to-left languages; Arabic with
# its own digits): the date typed as there gives the same prices, and the main window as it
# first appears is the French one, not mirrored. ---
for case in "ko_KR|2007. 3. 10|2007. 3. 10." "he_IL|10.3.2007|10.3.2007" \
    "ar_EG|١٠/٣/٢٠٠٧|١٠/٣/٢٠٠٧"; do
    IFS='|' read -r locale typed shown <<<"$case"
    start "$locale.UTF-8" "$program"
    import -window "$main" "$work/$locale.png"
    for shot in plain "$locale"; do
        convert "$work/$shot.png" -fill black -draw "rectangle 158,22 283,47" "$work/$shot-masked.png"
    done
    differing=$(compare -metric AE "$work/plain-masked.png" "$work/$locale-masked.png" null: 2>&1 || true)
    [ "$differing" = "0" ] || fail "$locale: the main window differs from the French one ($differing pixels)"
    type_date_and_compute "$locale" "$typed" "$shown"
    close_program
done

# --- Qt's own options change nothing and open none of the files they name. ---
printf '* { background: magenta; color: yellow; }\n' >"$work/style.qss"
convert -size 32x32 xc:magenta "$work/icon.png"
# LeakSanitizer cannot run under ptrace; the other runs check for leaks.
start fr_FR.UTF-8 env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=%file -o "$work/trace" "$program" \
    -qwindowtitle Bidon -reverse -stylesheet "$work/style.qss" -qwindowicon "$work/icon.png" \
    -style Windows -session "$work/session" -platformtheme kde
import -window "$main" "$work/options.png"
# Both shots with the date field (whose caret blinks) blanked: 152,16 in the box at 8,8.
for shot in plain options; do
    convert "$work/$shot.png" -fill black -draw "rectangle 158,22 283,47" "$work/$shot-masked.png"
done
[ -n "${E2E_SHOTS:-}" ] && cp "$work/plain.png" "$work/options.png" "$E2E_SHOTS/"
differing=$(compare -metric AE "$work/plain-masked.png" "$work/options-masked.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the options changed the main window ($differing pixels differ)"
if grep -F "$work/" "$work/trace" | grep -v -e "execve(" -e "$work/runtime" -e "$work/home"; then
    fail "the program opened a file that an option named"
fi
close_program
echo "e2e_input: -qwindowtitle, -reverse, -stylesheet, -qwindowicon, -style, -session, -platformtheme: no change"
echo "e2e_input: PASS"
