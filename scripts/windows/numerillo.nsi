; Numerillo's installer for Windows, in Italian. By default it installs for the current
; user alone, without administrator rights, into %LOCALAPPDATA%\Programs\Numerillo; with
; /ALLUSERS (run as administrator) it installs for every user into Program Files. /S
; installs silently, for a school's deployment tools. Uninstalling removes the program's
; own files and never a child's history, which stays in each user's %APPDATA%.
;
; makensis -DVERSIONE=1.0.0 -DSTAGE=folder -DLICENZA=file -DICONA=file.ico -DUSCITA=setup.exe
;          -DFILE_INSTALLATI=file.nsh numerillo.nsi

; The game is 64-bit, and so is its installer: it runs where the game can.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define NOME "Numerillo"
!define CHIAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Numerillo"

Name "${NOME}"
OutFile "${USCITA}"
BrandingText "${NOME} ${VERSIONE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSIONE}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${NOME}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Numerillo"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSIONE}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSIONE}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Numerillo"

!define MUI_ICON "${ICONA}"
!define MUI_UNICON "${ICONA}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\numerillo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Numerillo"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENZA}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Var PerTutti

Function .onInit
    SetRegView 64
    StrCpy $PerTutti 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/ALLUSERS" $R1
    ${IfNot} ${Errors}
        UserInfo::GetAccountType
        Pop $R2
        ${If} $R2 != "Admin"
            MessageBox MB_ICONSTOP "Per installare Numerillo per tutti gli utenti avvia l'installazione come amministratore." /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        StrCpy $PerTutti 1
    ${EndIf}
    ${If} $PerTutti == 1
        SetShellVarContext all
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$PROGRAMFILES64\${NOME}"
        ${EndIf}
    ${Else}
        SetShellVarContext current
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NOME}"
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Numerillo"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteINIStr "$INSTDIR\installazione.ini" "Numerillo" "PerTutti" "$PerTutti"
    WriteUninstaller "$INSTDIR\Disinstalla.exe"

    CreateDirectory "$SMPROGRAMS\${NOME}"
    CreateShortcut "$SMPROGRAMS\${NOME}\Numerillo.lnk" "$INSTDIR\numerillo.exe" "" "$INSTDIR\numerillo.exe" 0
    CreateShortcut "$SMPROGRAMS\${NOME}\Numerillo - Progressi.lnk" "$INSTDIR\numerillo.exe" "--progressi" "$INSTDIR\numerillo.exe" 0
    CreateShortcut "$SMPROGRAMS\${NOME}\Numerillo - Classe.lnk" "$INSTDIR\numerillo.exe" "--classe" "$INSTDIR\numerillo.exe" 0
    ; The guides, as web pages beside the program, opened by the system's browser.
    CreateShortcut "$SMPROGRAMS\${NOME}\Guida di Numerillo.lnk" "$INSTDIR\guida\index.html"

    ; Windows' list of installed programs.
    WriteRegStr SHCTX "${CHIAVE}" "DisplayName" "${NOME}"
    WriteRegStr SHCTX "${CHIAVE}" "DisplayVersion" "${VERSIONE}"
    WriteRegStr SHCTX "${CHIAVE}" "DisplayIcon" "$INSTDIR\numerillo.exe,0"
    WriteRegStr SHCTX "${CHIAVE}" "Publisher" "Numerillo"
    WriteRegStr SHCTX "${CHIAVE}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${CHIAVE}" "UninstallString" '"$INSTDIR\Disinstalla.exe"'
    WriteRegStr SHCTX "${CHIAVE}" "QuietUninstallString" '"$INSTDIR\Disinstalla.exe" /S'
    WriteRegDWORD SHCTX "${CHIAVE}" "NoModify" 1
    WriteRegDWORD SHCTX "${CHIAVE}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${CHIAVE}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
    SetRegView 64
    ReadINIStr $PerTutti "$INSTDIR\installazione.ini" "Numerillo" "PerTutti"
    ${If} $PerTutti == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

; Only what the installer put there: a folder chosen by hand may hold other things, and
; the children's history is elsewhere (%APPDATA%).
Section "Uninstall"
    !include "${FILE_INSTALLATI}"
    Delete "$INSTDIR\installazione.ini"
    Delete "$INSTDIR\Disinstalla.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NOME}\Numerillo.lnk"
    Delete "$SMPROGRAMS\${NOME}\Numerillo - Progressi.lnk"
    Delete "$SMPROGRAMS\${NOME}\Numerillo - Classe.lnk"
    Delete "$SMPROGRAMS\${NOME}\Guida di Numerillo.lnk"
    RMDir "$SMPROGRAMS\${NOME}"
    DeleteRegKey SHCTX "${CHIAVE}"
SectionEnd
