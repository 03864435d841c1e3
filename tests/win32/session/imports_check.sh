#!/usr/bin/env bash
# The exe needs no DLL beyond Windows' own: every DLL its import table names (objdump
# -p) is one that every Windows has. A libstdc++, libgcc or libwinpthread DLL means
# the build stopped linking statically.
#   imports_check.sh EXE
set -u
system_dlls=(advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shcore shell32
  shlwapi user32 uxtheme version windowscodecs winmm)
dlls="$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')"
[ -n "$dlls" ] || { echo "FAIL: no imports read from $1"; exit 1; }
status=0
for dll in $dlls; do
  [[ " ${system_dlls[*]} " == *" ${dll%.dll} "* ]] || { echo "FAIL: $1 imports $dll, which is not part of Windows"; status=1; }
done
[ "$status" -eq 0 ] && echo "$(basename "$1") imports only Windows' own DLLs:" $dlls
exit "$status"
