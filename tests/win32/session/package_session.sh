#!/usr/bin/env bash
# The packed game as a player gets it: scripts/pack-windows.sh packs BUILD's exe; the
# exe imports only Windows' own DLLs; the zip, unpacked into a folder named ゲーム,
# plays the whole game session (game_session.sh); and the installer, in a Wine prefix
# of its own (PREFIX, kept between runs), installs silently for the user with its
# Start-menu entry and its entry in the installed programs, the installed game starts
# and ends with はい, and the uninstaller leaves nothing behind in the prefix.
#   package_session.sh BUILD PREFIX
set -u
build="$1"
work="$(mktemp -d)"
game=""
. "$(dirname "$0")/wine_session.sh"

"$top/scripts/pack-windows.sh" "$build" "$work/dist" >"$work/pack.log" 2>&1 || fail "packing: $(cat "$work/pack.log")"
zip=("$work"/dist/zentrova-*-win64.zip)
setup=("$work"/dist/zentrova-*-setup.exe)
[ -f "${zip[0]}" ] && [ -f "${setup[0]}" ] || fail "no zip or installer: $(ls "$work/dist")"

mkdir "$work/ゲーム"
unzip -q "${zip[0]}" -d "$work/ゲーム" || fail "cannot unzip ${zip[0]}"
unpacked=("$work"/ゲーム/zentrova-*/zentrova.exe)
"$session_dir/imports_check.sh" "${unpacked[0]}" || exit 1
for file in fonts/ipag.ttf fonts/IPA_Font_License.txt LICENSE.txt pic/title.gif bgm/bgm1.mid wav/wave01.wav; do
  [ -f "$(dirname "${unpacked[0]}")/$file" ] || fail "the zip has no $file"
done
"$session_dir/game_session.sh" "${unpacked[0]}" || fail "the session from the unpacked zip in ゲーム failed"

# The X server comes first: the prefix's desktop starts on the display the first
# window program of the prefix finds.
start_x_anywhere
use_prefix "$2"
# Wine adds keys of its own to a prefix the first time a program plays sound or looks
# for network cards: the unpacked game runs in it once first, so that what the
# installed game adds is only the installer's doing.
game="${unpacked[0]}"
start_game env -C / wine
wait_until 20 title_shown || fail "the unpacked game shows no title in $2; log: $(cat "$work/game.log")"
close_with_yes
wineserver -w
# What a prefix holds, to see what the installer leaves: its files and its registry
# keys. The uninstaller runs from a copy of itself in the temporary folder, which
# Windows removes at the next start: that copy does not count.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c -path '*/Temp/~nsu*.tmp*' -prune -o -print | sort
   cat user.reg system.reg | sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' | sort)
}
snapshot >"$work/before.txt"
wine "${setup[0]}" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
wineserver -w
installed=("$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/Zentrova)
[ -f "${installed[0]}/zentrova.exe" ] || fail "nothing installed in the user's programs folder"
ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/Zentrova.lnk >/dev/null 2>&1 ||
  fail "no Start-menu entry"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrova'
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no entry in the installed programs"

game="${installed[0]}/zentrova.exe"
start_game env -C / wine
wait_until 20 title_shown || fail "the installed game shows no title; log: $(cat "$work/game.log")"
close_with_yes

wine "${installed[0]}/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >"$work/left.txt" || fail "the uninstaller left behind: $(cat "$work/left.txt")"
echo "Windows package passed in ${SECONDS} s"
