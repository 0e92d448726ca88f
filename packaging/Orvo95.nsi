; The per-user installer: the three programs and the documentation in the user's own program folder, the
; settings in the user's application-data folder, Start menu shortcuts, an optional start at log-on.
; makensis is given VERSION, COPYRIGHT_YEAR, STAGE (the package's files), DOCS_LIST (the list of the documentation
; files and folders it installs, so that it checks and removes those and nothing else), ICON and OUTFILE.
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"
!include "${DOCS_LIST}"

!define NAME "Orvo95"
!define PUBLISHER "Orvo Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
; The rotator's main window, as its toolkit registers it, and the part of its title that no version changes: a
; rotator of any version is found, and no other program's window of that common class name.
!define ROTATOR_CLASS "TForm1"
!define ROTATOR_TITLE_START "Orvo95+ v"
!define ROTATOR_TITLE_START_LENGTH 9
; The class of the hidden window whose title is a running rotator's settings folder.
!define FOLDER_SIGN_CLASS "Orvo95RotatorFolder"
!define IN_USE_TEXT "$Blocked could not be replaced: a program still uses it. Close it and run the setup again. Nothing was changed."
!define USERS_FILE_TEXT "$INSTDIR already holds $Blocked, which Orvo95 did not put there and would replace. Choose an empty folder or a new one."
!define OTHER_INSTALL_TEXT "Orvo95 is installed in $0. Install it into that folder again, or remove it first (Settings, Apps) to install it elsewhere."
!define REMOVE_IN_USE_TEXT "$Blocked could not be removed: a program still uses it. Close it and run the uninstall again. Nothing was removed."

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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FinishLeave
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var Settings
; The finish page's offer to set up the mail clients, and whether it was taken.
Var SetupBox
Var SetupChosen
; Each running rotator's settings folder, as "|"-separated list that ends in "|" ("|" is in no Windows path).
Var RotatorFolders
; The first program file that cannot be written or replaced, or "" while none is known.
Var Blocked
; Why the install folder cannot be taken, or "".
Var Refusal

; The program files of the top folder; the documentation comes from DOCS_LIST.
!macro ForEachProgramFile MACRO
    !insertmacro ${MACRO} rotator.exe
    !insertmacro ${MACRO} launcher.exe
    !insertmacro ${MACRO} converter.exe
    !insertmacro ${MACRO} Orvo.example.ini
    !insertmacro ${MACRO} README.txt
    !insertmacro ${MACRO} uninstall.exe
!macroend

; The Start menu's shortcuts, with their targets and arguments: the uninstall takes away these and no other file of
; the user's in that folder.
!macro ForEachMenuShortcut MACRO
    !insertmacro ${MACRO} "Orvo95 Rotator.lnk" "$INSTDIR\rotator.exe" ""
    !insertmacro ${MACRO} "Orvo95 Launcher.lnk" "$INSTDIR\launcher.exe" ""
    !insertmacro ${MACRO} "Orvo95 Settings.lnk" "$WINDIR\notepad.exe" '"$Settings\Orvo.ini"'
    !insertmacro ${MACRO} "Orvo95 Documentation.lnk" "$INSTDIR\docs\index.html" ""
    !insertmacro ${MACRO} "Uninstall Orvo95.lnk" "$INSTDIR\uninstall.exe" ""
!macroend

; The next rotator window of any version after the window in $0 (0: from the first) in $0, or 0 when there is none.
!macro FindRotator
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

; Each running rotator names its settings folder in the title of a hidden window; a rotator of a version that does
; not ran in the folder the shortcuts give it.
!macro CollectRotatorFolders
    StrCpy $RotatorFolders ""
    StrCpy $3 0
    StrCpy $0 0
    ${Do}
        FindWindow $0 "${FOLDER_SIGN_CLASS}" "" 0 $0
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        System::Call 'user32::GetWindowTextW(p r0, w .r2, i ${NSIS_MAX_STRLEN})'
        ${If} $2 != ""
            StrCpy $RotatorFolders "$RotatorFolders$2|"
            IntOp $3 $3 + 1
        ${EndIf}
    ${Loop}
    StrCpy $0 0
    ${Do}
        !insertmacro FindRotator
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        IntOp $3 $3 - 1
    ${Loop}
    ${If} $3 < 0
        StrCpy $RotatorFolders "$RotatorFolders$Settings|"
    ${EndIf}
!macroend

; Asks every running rotator to end as its Exit command would, and waits until none is left (5 seconds at most),
; so that no program file is in use while it is replaced or removed. $RotatorFolders names where they ran.
!macro CloseRotators
    !insertmacro CollectRotatorFolders
    StrCpy $1 0
    ${Do}
        StrCpy $0 0
        !insertmacro FindRotator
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

; An update replaces the programs all together or not at all: each new file is first written beside its old one,
; every old one is tried for writing as no other program holds it, and only then are they swapped. A failure at any
; step leaves the old files (and the old uninstall entry) as they were.
!macro StageFile FILE
    Delete "$INSTDIR\${FILE}.orvo-old"
    ClearErrors
    !if "${FILE}" == "uninstall.exe"
        WriteUninstaller "$INSTDIR\${FILE}.orvo-new"
    !else
        File "/oname=${FILE}.orvo-new" "${STAGE}\${FILE}"
    !endif
    ${If} ${Errors}
    ${AndIf} $Blocked == ""
        StrCpy $Blocked "$INSTDIR\${FILE}"
    ${EndIf}
!macroend

!macro DiscardStaged FILE
    Delete "$INSTDIR\${FILE}.orvo-new"
!macroend

; A file that exists and cannot be opened for writing with no sharing is in use (a running program's own file is).
!macro CheckReplaceable PATH
    ${If} $Blocked == ""
    ${AndIf} ${FileExists} "${PATH}"
        System::Call 'kernel32::CreateFileW(w "${PATH}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) i .r0'
        ${If} $0 = -1
            StrCpy $Blocked "${PATH}"
        ${Else}
            System::Call 'kernel32::CloseHandle(i r0)'
        ${EndIf}
    ${EndIf}
!macroend

!macro CheckProgramFile FILE
    !insertmacro CheckReplaceable "$INSTDIR\${FILE}"
!macroend

; Every file of the install, programs and documentation, that exists and is in use: the first in $Blocked.
!macro CheckInstalledFiles
    !insertmacro ForEachProgramFile CheckProgramFile
    !insertmacro ForEachDocsFile CheckProgramFile
!macroend

!macro SwapIn FILE
    ${If} $Blocked == ""
    ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
        ClearErrors
        Rename "$INSTDIR\${FILE}" "$INSTDIR\${FILE}.orvo-old"
        ${If} ${Errors}
            StrCpy $Blocked "$INSTDIR\${FILE}"
        ${EndIf}
    ${EndIf}
    ${If} $Blocked == ""
        ClearErrors
        Rename "$INSTDIR\${FILE}.orvo-new" "$INSTDIR\${FILE}"
        ${If} ${Errors}
            StrCpy $Blocked "$INSTDIR\${FILE}"
        ${EndIf}
    ${EndIf}
!macroend

; After a failed swap, whichever of its two steps failed: a file whose old one was moved aside gets it back (over the
; new one, where that had come in), one that had none before loses the new one that came in, and the new copy goes.
!macro SwapBack FILE
    ${If} ${FileExists} "$INSTDIR\${FILE}.orvo-old"
        ${IfNot} ${FileExists} "$INSTDIR\${FILE}.orvo-new"
            Delete "$INSTDIR\${FILE}"
        ${EndIf}
        Rename "$INSTDIR\${FILE}.orvo-old" "$INSTDIR\${FILE}"
    ${ElseIfNot} ${FileExists} "$INSTDIR\${FILE}.orvo-new"
        Delete "$INSTDIR\${FILE}"
    ${EndIf}
    Delete "$INSTDIR\${FILE}.orvo-new"
!macroend

!macro DropOld FILE
    Delete "$INSTDIR\${FILE}.orvo-old"
!macroend

; Ends the install with a message and exit code 2, also when silent; .onInstFailed starts the rotators again.
!macro FailInstall TEXT
    MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
    SetErrorLevel 2
    Abort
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

; In a folder that no earlier install of this program made, a file the install would write is the user's, never to
; be replaced (nor, later, removed by the uninstall): the first such file in $Blocked, or "".
Function FindUsersFile
    StrCpy $Blocked ""
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        Return
    ${EndIf}
    !macro ForeignProgramFile FILE
        ${If} $Blocked == ""
        ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
            StrCpy $Blocked "$INSTDIR\${FILE}"
        ${EndIf}
    !macroend
    !insertmacro ForEachProgramFile ForeignProgramFile
    !insertmacro ForEachDocsFile ForeignProgramFile
FunctionEnd

; One install for each user: while the programs are in another folder, an install here would leave them there with
; no entry to remove them, and the user chooses that folder instead. An entry whose folder holds none of the program
; files any more (the user deleted it) stands for no install. Else the folder is refused for a file of the user's.
; The reason in $Refusal, or "".
Function FindRefusal
    StrCpy $Refusal ""
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
        !macro InstalledProgramFile FILE
            ${If} ${FileExists} "$0\${FILE}"
                StrCpy $Refusal "${OTHER_INSTALL_TEXT}"
            ${EndIf}
        !macroend
        !insertmacro ForEachProgramFile InstalledProgramFile
    ${EndIf}
    ${If} $Refusal == ""
        Call FindUsersFile
        ${If} $Blocked != ""
            StrCpy $Refusal "${USERS_FILE_TEXT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

; The directory page keeps a folder it may not take: the user chooses another.
Function DirectoryLeave
    Call FindRefusal
    ${If} $Refusal != ""
        MessageBox MB_OK|MB_ICONEXCLAMATION "$Refusal"
        Abort
    ${EndIf}
FunctionEnd

Function un.onInit
    StrCpy $Settings "$APPDATA\${NAME}"
FunctionEnd

; The finish page also offers the launcher's setup of the mail clients. It changes their settings (a dated copy of
; each kept, launcher --undo-setup takes it back), so it is left unchecked: only a user who checks it has it made.
; A silent install shows no page and never runs it.
Function FinishShow
    ${NSD_CreateCheckbox} 120u 150u 195u 20u "Set up my mail clients now (Outlook and Thunderbird closed; launcher --undo-setup takes it back)"
    Pop $SetupBox
    SetCtlColors $SetupBox "" "${MUI_BGCOLOR}"
    ${NSD_SetState} $SetupBox ${BST_UNCHECKED}
FunctionEnd

Function FinishLeave
    ${NSD_GetState} $SetupBox $SetupChosen
    ${If} $SetupChosen == ${BST_CHECKED}
        SetOutPath $Settings
        Exec '"$INSTDIR\launcher.exe" --setup --yes'
    ${EndIf}
FunctionEnd

Function StartRotator
    SetOutPath $Settings
    Exec '"$INSTDIR\rotator.exe"'
FunctionEnd

; Starts a rotator again in each folder of $RotatorFolders, as its shortcut would (the working folder is its own):
; after a failed update, and after an uninstall that was refused.
!macro StartRotatorsAgainFunction PREFIX
Function ${PREFIX}StartRotatorsAgain
    StrCpy $4 $RotatorFolders
    ${Do}
        ${If} $4 == ""
            ${Break}
        ${EndIf}
        StrCpy $5 0
        ${Do}
            StrCpy $6 $4 1 $5
            ${If} $6 == "|"
            ${OrIf} $6 == ""
                ${Break}
            ${EndIf}
            IntOp $5 $5 + 1
        ${Loop}
        StrCpy $6 $4 $5
        IntOp $5 $5 + 1
        StrCpy $4 $4 "" $5
        ${If} ${FileExists} "$6\*.*"
            SetOutPath $6
            Exec '"$INSTDIR\rotator.exe"'
        ${EndIf}
    ${Loop}
    SetOutPath "$INSTDIR"
    StrCpy $RotatorFolders ""
FunctionEnd
!macroend
!insertmacro StartRotatorsAgainFunction ""
!insertmacro StartRotatorsAgainFunction "un."

Function .onInstFailed
    Call StartRotatorsAgain
FunctionEnd

Section "Programs and docs" SecPrograms
    SectionIn RO
    StrCpy $RotatorFolders ""
    Call FindRefusal
    ${If} $Refusal != ""
        !insertmacro FailInstall "$Refusal"
    ${EndIf}
    !insertmacro CloseRotators
    CreateDirectory "$INSTDIR"
    SetOutPath "$INSTDIR"
    !insertmacro ForEachProgramFile StageFile
    ${If} $Blocked != ""
        !insertmacro ForEachProgramFile DiscardStaged
        !insertmacro FailInstall "$Blocked could not be written. Nothing was changed."
    ${EndIf}
    !insertmacro CheckInstalledFiles
    ${If} $Blocked != ""
        !insertmacro ForEachProgramFile DiscardStaged
        !insertmacro FailInstall "${IN_USE_TEXT}"
    ${EndIf}
    !insertmacro ForEachProgramFile SwapIn
    ${If} $Blocked != ""
        !insertmacro ForEachProgramFile SwapBack
        !insertmacro FailInstall "${IN_USE_TEXT}"
    ${EndIf}
    !insertmacro ForEachProgramFile DropOld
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
    !macro MakeMenuShortcut LINK TARGET ARGUMENTS
        CreateShortcut "$SMPROGRAMS\${NAME}\${LINK}" "${TARGET}" '${ARGUMENTS}'
    !macroend
    !insertmacro ForEachMenuShortcut MakeMenuShortcut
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

; The rotators that ran before the update run again after it, each in its own settings folder.
Section "-Rotators started again"
    Call StartRotatorsAgain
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
    ; A file that a program still holds (a rotator that would not end, a launcher showing a message) would stay
    ; while its entry went: the uninstall then removes nothing, the entry stays and the rotators run again.
    StrCpy $Blocked ""
    !insertmacro CheckInstalledFiles
    ${If} $Blocked != ""
        Call un.StartRotatorsAgain
        MessageBox MB_OK|MB_ICONSTOP "${REMOVE_IN_USE_TEXT}" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
    Delete "$SMSTARTUP\Orvo95 Rotator.lnk"
    ; The Start menu folder may hold files of the user's: they stay, and so does the folder then.
    !macro RemoveMenuShortcut LINK TARGET ARGUMENTS
        Delete "$SMPROGRAMS\${NAME}\${LINK}"
    !macroend
    !insertmacro ForEachMenuShortcut RemoveMenuShortcut
    RMDir "$SMPROGRAMS\${NAME}"
    ; With the programs go the copies that a failed update could not take away while another program held them.
    !macro RemoveProgramFile FILE
        Delete "$INSTDIR\${FILE}"
        Delete "$INSTDIR\${FILE}.orvo-new"
        Delete "$INSTDIR\${FILE}.orvo-old"
    !macroend
    !insertmacro ForEachProgramFile RemoveProgramFile
    !macro RemoveDocsFile FILE
        Delete "$INSTDIR\${FILE}"
    !macroend
    !insertmacro ForEachDocsFile RemoveDocsFile
    !macro RemoveDocsFolder FOLDER
        RMDir "$INSTDIR\${FOLDER}"
    !macroend
    !insertmacro ForEachDocsFolder RemoveDocsFolder
    RMDir "$INSTDIR\docs"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The settings folder ($APPDATA\Orvo95) is the user's: it stays, with Orvo.ini and the signature files.
SectionEnd
