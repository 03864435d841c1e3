#!/usr/bin/env bash
# The installed game on the X display it is given (xvfb-run's), with a window
# manager: started from /, it shows the title with its picture and its icon, having
# read every file it needs, and the close box then はい end it with status 0.
set -u
game="$1"
. "$(dirname "$0")/../smoke/x_session.sh"
[ -n "${DISPLAY:-}" ] || fail "no X display: run it under xvfb-run"
start_window_manager || fail "openbox did not start: $(cat "$work/openbox.log")"
start_game env -C /
expect_title_screen
expect_window_icon
close_with_yes
expect_all_files_read
echo "installed game: title shown, closed with status 0"
