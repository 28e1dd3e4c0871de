; The Windows installer of Zugkraft (NSIS 3, made by make-dist.sh): installs
; for every user of the machine under Program Files\Zugkraft (the programs
; in bin\, the data in share\zugkraft\), adds a Start menu entry with the
; game's icon and an uninstaller to the system's list of programs. /S installs
; and uninstalls silently. The uninstaller removes exactly the files the
; installer put there; the players' own files in %APPDATA%\Zugkraft stay.
; Defines: VERSION, INSTALL_LIST, UNINSTALL_LIST, ICON, OUTFILE.
; A 64-bit installer, as the game is: it runs where the game runs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zugkraft"

Name "Zugkraft"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zugkraft"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zugkraft ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Zugkraft"
VIAddVersionKey /LANG=0 "FileDescription" "Zugkraft ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "Zugkraft developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence, Zugkraft developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\zugkraft.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Zugkraft"
!include "${INSTALL_LIST}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "$SMPROGRAMS\Zugkraft.lnk" "$INSTDIR\bin\zugkraft.exe" "" "$INSTDIR\bin\zugkraft.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zugkraft"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\zugkraft.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zugkraft developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Zugkraft.lnk"
!include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
