#!/usr/bin/env bash
# Runs the real game in its own Xvfb with a window manager: the title screen must
# come up in a 480 x 405 window with the title picture on the pale green stage,
# offering no maximise, the
# Exit button and the close box must ask the question, No must keep the game and Yes
# end it with status 0, SIGTERM must end it too. Without a display, or with one that
# no X server answers, it must say so in one line and end with status 1. Without a
# Japanese font it must say which one and from which package, and go on; so it must
# with a FIFO, a device, a folder or a huge file as its title picture.
set -u
game="$1"
. "$(dirname "$0")/x_session.sh"

expect_one_line_and_status_one() {  # expect_one_line_and_status_one WHAT [VARIABLE=VALUE...]
  local what=$1 out status
  shift
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$@" "$game" 2>&1)"
  status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$what: more than one line: $out"
  printf '%s\n' "$out" | grep -q display || fail "$what: no word of the display: $out"
}

expect_one_line_and_status_one "without a display"
dead=7000
while [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done
expect_one_line_and_status_one "with a dead display" DISPLAY=":$dead"

start_x
expect_one_line_and_status_one "with a screen the display lacks" DISPLAY="$DISPLAY.7"

start_game
expect_title_screen
# The window offers no maximise: its Motif hints allow neither the function nor the
# button, and the window manager lists no maximising among the window's actions.
# (Openbox still draws the button greyed for a window without it, unless its theme
# hides disabled buttons.)
read -r mwm_flags mwm_functions mwm_decorations _ <<<"$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')"
((mwm_flags & 3)) || fail "no Motif hints of functions and decorations: $mwm_flags"
((mwm_functions & 0x10)) && fail "the Motif hints allow maximising: functions $mwm_functions"
((mwm_decorations & 0x40)) && fail "the Motif hints ask for a maximise button: decorations $mwm_decorations"
wait_until 10 sh -c "xprop -id $window _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE" ||
  fail "the window manager lists no actions of the window"
xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the window can be maximised: $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
exit_with_yes

# The close box asks the same question: No keeps the game, Yes ends it.
start_game
wmctrl -c 'Zentrova Ver0.84'
expect_question "the close box"
xdotool key Escape  # No
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "No to the close box ended the game"
close_with_yes

start_game
kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "SIGTERM did not end the game"
game_pid=""

# Fontconfig knows no font at all: the game takes IPAGothic from its file, silently.
mkdir "$work/no-fonts"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/fonts.conf"
quiet=(env FONTCONFIG_FILE="$work/fonts.conf" SDL_AUDIODRIVER=dummy)
start_game "${quiet[@]}"
[ "$(pixel 240 165)" != "#FFFFFF" ] || fail "no title without fontconfig's fonts"
exit_with_yes
[ ! -s "$work/game.log" ] || fail "words without fontconfig's fonts: $(cat "$work/game.log")"

# And with IPAGothic's folder hidden too (a private mount, where that is allowed):
# one line naming the font and its package, and the game goes on to the title; the
# same with a FIFO in place of the font file, naming the file.
font_folder=/usr/share/fonts/opentype/ipafont-gothic
mkdir "$work/fifo-font"
mkfifo "$work/fifo-font/ipag.ttf"
without_font() {  # without_font FOLDER EXPECTED-LINE: FOLDER stands for IPAGothic's
  start_game "${quiet[@]}" unshare -m sh -c 'mount --bind "$0" "$1" && exec "$2"' "$1" "$font_folder"
  [ "$(pixel 240 165)" != "#FFFFFF" ] || fail "no title with $1 as the font folder"
  exit_with_yes
  [ "$(cat "$work/game.log")" = "$2" ] || fail "with $1 as the font folder: $(cat "$work/game.log")"
}
if unshare -m mount --bind "$work/no-fonts" "$font_folder" 2>/dev/null; then
  without_font "$work/no-fonts" "zentrova: the Japanese font IPAGothic is not installed (Debian package fonts-ipafont-gothic); texts show as empty boxes"
  without_font "$work/fifo-font" "zentrova: cannot read font file: $font_folder/ipag.ttf"
else
  echo "SKIP: no Japanese font (cannot hide $font_folder: needs unshare -m)"
fi

# Something that is not a picture in place of the title picture: the title comes up
# without it, one line names the file, and Yes still ends the game with status 0.
mkdir "$work/copy"
cp "$game" "$work/copy/"
cp -r "$(dirname "$game")"/{pic,bgm,wav,icon} "$work/copy/"
game="$work/copy/$(basename "$game")"
title="$work/copy/pic/title.gif"
for kind in fifo zero folder huge; do
  rm -rf "$title"
  case $kind in
    fifo) mkfifo "$title" ;;
    zero) ln -s /dev/zero "$title" ;;
    folder) mkdir "$title" ;;
    huge) truncate -s $((1024 * 1024 + 1)) "$title" ;;
  esac
  start_game "${quiet[@]}"
  [ "$(pixel 240 165)" = "#FFFFFF" ] || fail "$kind as the title picture: the canvas is not blank"
  exit_with_yes
  [ "$(cat "$work/game.log")" = "zentrova: cannot read picture file: $title" ] ||
    fail "$kind as the title picture: $(cat "$work/game.log")"
done

echo "window smoke test passed"
