; The Windows installer: per user, without admin rights. It copies the unpacked game
; (STAGE) into the user's own programs folder, adds a Start-menu entry with the game's
; icon and an entry in the installed programs, and its uninstaller takes all of it
; away again. scripts/windows.sh passes VERSION, STAGE and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrova"

Name "Zentrova ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zentrova"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Zentrova"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Zentrova installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Zentrova.lnk" "$INSTDIR\zentrova.exe" "" "$INSTDIR\zentrova.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zentrova"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zentrova.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zentrova"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder the player chose keeps anything else in it.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Zentrova.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The list of the user's installed programs, when the game was the only one in it.
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  Delete "$INSTDIR\zentrova.exe"
  Delete "$INSTDIR\LICENSE.txt"
  RMDir /r "$INSTDIR\pic"
  RMDir /r "$INSTDIR\bgm"
  RMDir /r "$INSTDIR\wav"
  RMDir /r "$INSTDIR\fonts"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The user's programs folder, when the game was the only one in it.
  RMDir "$LOCALAPPDATA\Programs"
SectionEnd
