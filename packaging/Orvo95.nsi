; The per-user installer: the three programs and the documentation in the user's own program folder, the
; settings in the user's application-data folder, Start menu shortcuts, an optional start at log-on.
; makensis is given VERSION, COPYRIGHT_YEAR, STAGE (the package's files), ICON and OUTFILE.
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"

!define NAME "Orvo95"
!define PUBLISHER "Orvo Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
; The rotator's main window, as its toolkit registers it, and its title.
!define ROTATOR_CLASS "TForm1"
!define ROTATOR_TITLE "Orvo95+ v${VERSION}"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "(c) ${COPYRIGHT_YEAR} ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\rotator.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start the rotator now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartRotator
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\docs\getting-started-windows.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Read how to set up Orvo95"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var Settings

; Asks every running rotator to end as its Exit command would, and waits until none is left (5 seconds at most),
; so that no program file is in use while it is replaced or removed.
!macro CloseRotators
    StrCpy $1 0
    ${Do}
        FindWindow $0 "${ROTATOR_CLASS}" "${ROTATOR_TITLE}"
        ${If} $0 = 0
        ${OrIf} $1 >= 50
            ${Break}
        ${EndIf}
        SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
        Sleep 100
        IntOp $1 $1 + 1
    ${Loop}
    ; The window is gone a moment before the program's files are free.
    Sleep 300
!macroend

Function .onInit
    StrCpy $Settings "$APPDATA\${NAME}"
FunctionEnd

Function un.onInit
    StrCpy $Settings "$APPDATA\${NAME}"
FunctionEnd

Function StartRotator
    SetOutPath $Settings
    Exec '"$INSTDIR\rotator.exe"'
FunctionEnd

Section "Orvo95 programs and documentation" SecPrograms
    SectionIn RO
    !insertmacro CloseRotators
    SetOutPath "$INSTDIR"
    File "${STAGE}\rotator.exe"
    File "${STAGE}\launcher.exe"
    File "${STAGE}\converter.exe"
    File "${STAGE}\Orvo.example.ini"
    File "${STAGE}\README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    RMDir /r "$INSTDIR\docs"
    SetOutPath "$INSTDIR\docs"
    File /r "${STAGE}\docs\*"

    ; The user's own settings: made from the example on the first install, never replaced by a later one.
    CreateDirectory $Settings
    ${IfNot} ${FileExists} "$Settings\Orvo.ini"
        CopyFiles /SILENT "$INSTDIR\Orvo.example.ini" "$Settings\Orvo.ini"
    ${EndIf}

    ; A shortcut's working folder is the output path when it is made: the programs read the Orvo.ini there.
    SetOutPath $Settings
    CreateDirectory "$SMPROGRAMS\${NAME}"
    CreateShortcut "$SMPROGRAMS\${NAME}\Orvo95 Rotator.lnk" "$INSTDIR\rotator.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}\Orvo95 Launcher.lnk" "$INSTDIR\launcher.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}\Orvo95 Settings.lnk" "$WINDIR\notepad.exe" '"$Settings\Orvo.ini"'
    CreateShortcut "$SMPROGRAMS\${NAME}\Orvo95 Documentation.lnk" "$INSTDIR\docs\index.html"
    CreateShortcut "$SMPROGRAMS\${NAME}\Uninstall Orvo95.lnk" "$INSTDIR\uninstall.exe"
    SetOutPath "$INSTDIR"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME} ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\rotator.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Start the rotator at log-on" SecStartup
    SetOutPath $Settings
    CreateShortcut "$SMSTARTUP\Orvo95 Rotator.lnk" "$INSTDIR\rotator.exe"
    SetOutPath "$INSTDIR"
SectionEnd

; A reinstall without the log-on start takes away the shortcut an earlier one made.
Section "-Log-on start not chosen"
    ${IfNot} ${SectionIsSelected} ${SecStartup}
        Delete "$SMSTARTUP\Orvo95 Rotator.lnk"
    ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecPrograms} "The rotator, the launcher, the converter and the documentation."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} "Start the rotator each time you log on."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    !insertmacro CloseRotators
    Delete "$SMSTARTUP\Orvo95 Rotator.lnk"
    RMDir /r "$SMPROGRAMS\${NAME}"
    Delete "$INSTDIR\rotator.exe"
    Delete "$INSTDIR\launcher.exe"
    Delete "$INSTDIR\converter.exe"
    Delete "$INSTDIR\Orvo.example.ini"
    Delete "$INSTDIR\README.txt"
    RMDir /r "$INSTDIR\docs"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The settings folder ($APPDATA\Orvo95) is the user's: it stays, with Orvo.ini and the signature files.
SectionEnd
