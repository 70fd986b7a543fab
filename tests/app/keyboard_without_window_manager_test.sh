#!/bin/sh
# The keyboard reaches the program at once on an X server without a window
# manager (a kiosk session): started as the README says, with no message box
# at the start, its main window takes the keyboard without a click. A
# secretary opens "Uczniowie" with Alt+U, adds a student with Enter, types a
# surname and a first name with Polish letters on the Polish keyboard layout,
# chooses the sex and confirms with Enter; the student lands in the working
# copy with those letters.
#
#   keyboard_without_window_manager_test.sh PROGRAM
#
# Starts an X server of its own (Xvfb, on a display number it picks itself).
# Skipped (77) where Xvfb, xdotool, setxkbmap, xkbcomp or sqlite3 is missing,
# but for CI (CI=1), where that is a failure.
set -u
program=$1

skip() {
  [ "${CI:-}" = 1 ] && { echo "FAILED (CI): $*"; exit 1; }
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  [ -n "${root:-}" ] && cat "$root"/*.out "$root"/*.log 2>/dev/null
  exit 1
}
for tool in Xvfb xdotool setxkbmap xkbcomp sqlite3; do
  command -v $tool >/dev/null 2>&1 || skip "$tool is missing"
done
[ -x "$program" ] || fail "no program $program"

root=$(mktemp -d /tmp/tarvek-keyboard-XXXXXX) || fail "no temporary folder"
xvfb=""
running=""
cleanup() {
  [ -n "$running" ] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# Polls (every 0.1 s, up to about 60 s) until the command succeeds.
wait_for() {
  for _ in $(seq 1 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The X server picks a free display number and tells it once it takes
# connections. It keeps its keyboard layout when its last client goes: an X
# server that resets then would drop the Polish layout as soon as setxkbmap
# ends, and xdotool would type each Polish letter by binding it to a spare key
# for the one press, a key the program, when busy, reads only after the
# binding is gone: a lost letter a real keyboard never produces.
Xvfb -noreset -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb=$!
has_display() { [ -s "$root/display" ] || { kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"; return 1; }; }
wait_for has_display || fail "Xvfb gave no display number"
DISPLAY=:$(tr -d '[:space:]' <"$root/display")
export DISPLAY
setxkbmap pl || fail "setxkbmap pl"
# Every letter typed below is on a key of the layout, so that xdotool presses
# the keys a secretary presses (AltGr, Shift) and changes no key's meaning.
xkbcomp -xkb "$DISPLAY" "$root/keymap.xkb" 2>/dev/null || fail "xkbcomp could not read the keyboard map"
for letter in Zabovedot oacute lstroke cacute Lstroke; do
  grep -qw "$letter" "$root/keymap.xkb" || fail "the Polish layout does not hold: no key gives $letter"
done

data="$root/dane"
user_data="$data/Kestal-Tarvek/sekretarka"
mkdir -p "$data" "$root/home" "$root/runtime" && chmod 700 "$root/runtime"

# Runs the program as the README says, with the environment of a test.
start_program() {
  env -i PATH=/usr/bin:/bin HOME="$root/home" LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$root/runtime" TARVEK_COMMON_DATA_DIR="$data" TARVEK_USER_NAME=sekretarka \
    TARVEK_UPDATE_URL=http://127.0.0.1:9 "$@" "$program" >>"$root/program.out" 2>&1 &
  running=$!
}
stop_program() {
  kill "$running" 2>/dev/null
  wait "$running" 2>/dev/null
  running=""
}
main_window() { xdotool search --onlyvisible --name "Tarvek, wersja" 2>/dev/null | head -n 1; }
main_window_up() {
  kill -0 "$running" 2>/dev/null || fail "the program ended"
  [ -n "$(main_window)" ]
}
focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null; }
has_keyboard() {
  kill -0 "$running" 2>/dev/null || fail "the program ended"
  [ "$(focused_name)" = "$1" ]
}

# The first start shows the notice of a first start: answered through the
# dialog log, so that the start that counts shows no message box.
start_program TARVEK_DIALOG_LOG="$root/first-start.log"
wait_for main_window_up || fail "the first start brought up no main window"
stop_program
[ -e "$user_data/data_tmp.tmp" ] && fail "the first start left a working copy behind"

start_program
wait_for main_window_up || fail "the main window did not come up"
title=$(xdotool getwindowname "$(main_window)")
wait_for has_keyboard "$title" ||
  fail "the main window did not get the keyboard; it is with: '$(focused_name)' ($(xdotool getwindowfocus 2>&1))"

# Uczniowie > Dodaj nowego ucznia, from the keyboard alone (no PESEL number:
# the student gets a key of the program's own).
xdotool key --clearmodifiers alt+u Return
wait_for has_keyboard "Dane ucznia" || fail "Alt+U and Enter opened no student dialog with the keyboard"
xdotool type --delay 40 "Żółć"
xdotool key Tab
xdotool type --delay 40 "Łucja"
xdotool key Tab
xdotool type --delay 40 "k"
xdotool key Return
stored() {
  kill -0 "$running" 2>/dev/null || fail "the program ended"
  [ -f "$user_data/data_tmp.tmp" ] &&
    sqlite3 "$user_data/data_tmp.tmp" \
      "select comp_name || '=' || hex(value) from PESEL_BRAK_1 where comp_name in ('Nazwisko_DATA_EDIT', 'Imie_DATA_EDIT')
       order by comp_name" >"$root/stored.txt" 2>/dev/null &&
    [ "$(wc -l <"$root/stored.txt")" -eq 2 ]
}
wait_for stored || fail "no student was stored in the working copy"
# In Windows-1250: Żółć, Łucja.
expected="Imie_DATA_EDIT=A375636A61
Nazwisko_DATA_EDIT=AFF3B3E6"
[ "$(cat "$root/stored.txt")" = "$expected" ] || fail "stored: $(cat "$root/stored.txt"), expected: $expected"
# The dialog closed, the keyboard is back in the main window.
wait_for has_keyboard "$title" || fail "the keyboard did not come back to the main window: '$(focused_name)'"
echo "PASSED"
