; The per-user installer: the three programs and the documentation in the user's own program folder, the
; settings in the user's application-data folder, Start menu shortcuts, an optional start at log-on.
; makensis is given VERSION, COPYRIGHT_YEAR, STAGE (the package's files), DOCS_LIST (the lines that remove the
; documentation it installs, and nothing else of a docs folder in a folder of the user's choice), ICON and OUTFILE.
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "FileFunc.nsh"

!define NAME "Orvo95"
!define PUBLISHER "Orvo Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
; The rotator's main window, as its toolkit registers it, and the part of its title that no version changes: a
; rotator of any version is found, and no other program's window of that common class name.
!define ROTATOR_CLASS "TForm1"
!define ROTATOR_TITLE_START "Orvo95+ v"
!define ROTATOR_TITLE_START_LENGTH 9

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
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowGettingStarted
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Orvo95 will be removed from the folder below. Your settings and signature files in $APPDATA\${NAME} stay."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var Settings
Var RotatorWasRunning

; The first rotator window of any version in $0, or 0 when none runs.
!macro FindRotator
    StrCpy $0 0
    ${Do}
        FindWindow $0 "${ROTATOR_CLASS}" "" 0 $0
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        System::Call 'user32::GetWindowTextW(p r0, w .r2, i ${NSIS_MAX_STRLEN})'
        StrCpy $2 $2 ${ROTATOR_TITLE_START_LENGTH}
        ${If} $2 == "${ROTATOR_TITLE_START}"
            ${Break}
        ${EndIf}
    ${Loop}
!macroend

; Asks every running rotator to end as its Exit command would, and waits until none is left (5 seconds at most),
; so that no program file is in use while it is replaced or removed. $RotatorWasRunning tells whether one ran.
!macro CloseRotators
    StrCpy $1 0
    StrCpy $RotatorWasRunning 0
    ${Do}
        !insertmacro FindRotator
        ${If} $0 = 0
        ${OrIf} $1 >= 50
            ${Break}
        ${EndIf}
        StrCpy $RotatorWasRunning 1
        SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
        Sleep 100
        IntOp $1 $1 + 1
    ${Loop}
    ; The window is gone a moment before the program's files are free.
    Sleep 300
!macroend

; A program file that cannot be replaced (a program that would not end holds it) fails the install, with a
; message and a non-zero exit code, also when silent: the old files and the old uninstall entry stay as they were.
!macro InstallFile FILE
    ClearErrors
    File "${STAGE}\${FILE}"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\${FILE} could not be replaced: a program still uses it. Close it and run the setup again." /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
!macroend

; Where no program opens web pages (a fresh profile, a locked-down machine), the page cannot be shown: the user is
; told where the documentation is instead.
Function ShowGettingStarted
    ClearErrors
    ExecShell "open" "$INSTDIR\docs\getting-started-windows.html"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONINFORMATION "No program is set to open web pages. The documentation is in $INSTDIR\docs: open getting-started-windows.html there with a web browser." /SD IDOK
    ${EndIf}
FunctionEnd

Function un.onInit
    StrCpy $Settings "$APPDATA\${NAME}"
FunctionEnd

Function StartRotator
    SetOutPath $Settings
    Exec '"$INSTDIR\rotator.exe"'
FunctionEnd

Section "Programs and docs" SecPrograms
    SectionIn RO
    !insertmacro CloseRotators
    SetOutPath "$INSTDIR"
    !insertmacro InstallFile rotator.exe
    !insertmacro InstallFile launcher.exe
    !insertmacro InstallFile converter.exe
    !insertmacro InstallFile Orvo.example.ini
    !insertmacro InstallFile README.txt
    WriteUninstaller "$INSTDIR\uninstall.exe"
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
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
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

; A rotator that ran before the update runs again after it, in the folder its shortcuts start it in.
Section "-Rotator started again"
    ${If} $RotatorWasRunning = 1
        SetOutPath $Settings
        Exec '"$INSTDIR\rotator.exe"'
        SetOutPath "$INSTDIR"
    ${EndIf}
SectionEnd

Function .onInit
    StrCpy $Settings "$APPDATA\${NAME}"
    ; An update keeps the user's choice of the log-on start: where an earlier install is and its log-on shortcut is
    ; not, the start was declined or taken away, and stays so.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIfNot} ${FileExists} "$SMSTARTUP\Orvo95 Rotator.lnk"
        !insertmacro UnselectSection ${SecStartup}
    ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecPrograms} "The rotator, the launcher, the converter and the documentation."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} "Start the rotator each time you log on."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    !insertmacro CloseRotators
    ${If} ${FileExists} "$INSTDIR\rotator.exe"
        ; A rotator that would not end keeps its file: the entry stays, so that the program can still be removed.
        ClearErrors
        Delete "$INSTDIR\rotator.exe"
        ${If} ${Errors}
            MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\rotator.exe could not be removed: the rotator still runs. End it and run the uninstall again." /SD IDOK
            SetErrorLevel 2
            Abort
        ${EndIf}
    ${EndIf}
    Delete "$SMSTARTUP\Orvo95 Rotator.lnk"
    RMDir /r "$SMPROGRAMS\${NAME}"
    Delete "$INSTDIR\rotator.exe"
    Delete "$INSTDIR\launcher.exe"
    Delete "$INSTDIR\converter.exe"
    Delete "$INSTDIR\Orvo.example.ini"
    Delete "$INSTDIR\README.txt"
    !include "${DOCS_LIST}"
    RMDir "$INSTDIR\docs"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The settings folder ($APPDATA\Orvo95) is the user's: it stays, with Orvo.ini and the signature files.
SectionEnd
