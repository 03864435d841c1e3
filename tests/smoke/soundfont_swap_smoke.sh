#!/usr/bin/env bash
# Runs the real game in its own Xvfb while its soundfont file is replaced, cut short,
# removed or made a FIFO, 0.5, 1, 2, 3 or 10 s after the start. The game reads the
# soundfont once, so nothing may crash or hang: it goes on to the mode select (a new
# piece on a new synthesiser), and Exit then Yes ends it at once with status 0. It may
# say one line about the soundfont (when the change came before it was read), and
# nothing else.
# The game looks for the soundfont in the system's folder; a private mount (root, or
# an unprivileged user namespace) puts a folder of this script's own in its place.
# Usage: soundfont_swap_smoke.sh GAME [ROUNDS]: ROUNDS times each moment (1 by default).
set -u
game="$1"
rounds="${2:-1}"
. "$(dirname "$0")/x_session.sh"

system_folder=/usr/share/sounds/sf2
[ -f "$system_folder/TimGM6mb.sf2" ] || { echo "SKIP: no $system_folder/TimGM6mb.sf2"; exit 0; }
own_folder="$work/sf2"
mkdir "$own_folder"
if unshare -m mount --bind "$own_folder" "$system_folder" 2>/dev/null; then
  private=(unshare -m)
elif unshare -rm mount --bind "$own_folder" "$system_folder" 2>/dev/null; then
  private=(unshare -rm)
else
  echo "SKIP: cannot put a folder in place of $system_folder (needs unshare -m)"
  exit 0
fi
soundfont="$own_folder/TimGM6mb.sf2"
# SDL's disk driver plays in real time into nothing: the music is rendered as on a
# sound card, without touching a sound server.
sound=(env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)

change() {  # change HOW
  case "$1" in
    replaced) head -c 3000000 "$system_folder/TimGM6mb.sf2" >"$soundfont.new" && mv "$soundfont.new" "$soundfont" ;;
    cut) truncate -s 1000 "$soundfont" ;;
    removed) rm -f "$soundfont" ;;
    fifo) rm -f "$soundfont" && mkfifo "$soundfont" ;;
  esac
}

# run_once MOMENT HOW: the change MOMENT seconds after the start, then the mode select
# and Exit.
run_once() {
  rm -rf "$soundfont"
  cp "$system_folder/TimGM6mb.sf2" "$soundfont"
  (sleep "$1" && change "$2") &
  local changer=$!
  start_game "${sound[@]}" "${private[@]}" sh -c 'mount --bind "$0" "$1" && exec "$2"' "$own_folder" "$system_folder"
  wait "$changer"
  kill -0 "$game_pid" 2>/dev/null || fail "$2 at $1 s: the game ended; log: $(cat "$work/game.log")"
  to_mode_select "$2 at $1 s"
  exit_with_yes
  # Less the disk driver's own two lines about itself.
  local said
  said="$(grep -v '^CRITICAL: ' "$work/game.log")"
  [ "$(printf '%s' "$said" | grep -c .)" -le 1 ] || fail "$2 at $1 s: more than one line: $said"
  if printf '%s' "$said" | grep -qvE '^zentrova: (cannot read the soundfont |no General MIDI soundfont found)'; then
    fail "$2 at $1 s: $said"
  fi
}

start_x

# Without a usable FluidSynth library the music is silent, said in one line. (Only
# where the game does not link it by way of another library.)
if ldd "$game" | grep -q libfluidsynth; then
  echo "SKIP: without FluidSynth (the game links it)"
else
  mkdir "$work/no-fluidsynth"
  : >"$work/no-fluidsynth/libfluidsynth.so.3"
  start_game "${sound[@]}" LD_LIBRARY_PATH="$work/no-fluidsynth"
  to_mode_select "without FluidSynth"
  exit_with_yes
  said="$(grep -v '^CRITICAL: ' "$work/game.log")"
  [[ "$said" =~ ^zentrova:\ cannot\ load\ FluidSynth\ \(.+\),\ music\ is\ silent$ ]] ||
    fail "without FluidSynth: $said"
fi

hows=(replaced cut removed fifo)
turn=0
for round in $(seq "$rounds"); do
  for moment in 0.5 1 2 3 10; do
    run_once "$moment" "${hows[$((turn % 4))]}"
    turn=$((turn + 1))
  done
  echo "round $round of $rounds passed"
done
