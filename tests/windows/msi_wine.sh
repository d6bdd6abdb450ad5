#!/usr/bin/env bash
# The installer under Wine, on a fresh prefix: a silent install puts the program under Program
# Files with its Start-menu shortcut and its "Apps & features" entry; the installed program runs
# end to end (e2e_wine.sh); installing again changes nothing; a silent uninstall leaves nothing
# behind; and over a lower version, built here from the same files, the install leaves one
# installation of this version.
# Usage: msi_wine.sh MSI ZIP MAKE-MSI SPLASH.bmp ICON.ico VERSION   (DISPLAY: a 1024x768x24 server
# with no window manager; DAVI_WINE_TEMPLATE: the prefix that scripts/test-windows copies for each
# run)
set -euo pipefail

msi=$1
zip=$2
make_msi=$3
picture=$4
icon=$5
version=$6
lower=0.9

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" msi_wine
installation="python3 $here/installation.py"

# --- A prefix of its own, where nothing was ever installed, with its own Wine server. ---
export WINEPREFIX=$work/prefix
cp -a "${DAVI_WINE_TEMPLATE:?the prefix made by scripts/test-windows}" "$WINEPREFIX"
unset WINEPATH
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }
unix_path() { local p=${1#C:\\}; echo "$WINEPREFIX/drive_c/${p//\\//}"; }
folder_name="Davi Diriz $version"
installed="$WINEPREFIX/drive_c/Program Files/Rodize Software/$folder_name"

"$make_msi" "$zip" "$lower" "$work/lower.msi"

# msi_run MSI /i|/x: silently, and the registry saved for installation.py.
msi_run() {
    local started=$SECONDS status=0
    wine msiexec "$2" "$(windows_path "$1")" /qn </dev/null || status=$?
    wineserver -w
    echo "msi_wine: msiexec $2 $(basename "$1") /qn: exit code $status in $((SECONDS - started)) s"
    [ "$status" -eq 0 ] || fail "msiexec $2 $(basename "$1") ended with exit code $status"
}
same_state() { # BEFORE AFTER WHAT
    diff "$1" "$2" >"$work/state.diff" || fail "$3: $(head -20 "$work/state.diff")"
}
# The shortcuts named for the program in the Start menus, all users' and each user's.
shortcuts() {
    find "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu" \
        "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu \
        -name 'Davi Diriz*.lnk' 2>/dev/null || true
}
# The one installation there must be: this version's entry, folder and shortcut, nothing else.
expect_one_installation() {
    local entry shortcut link product_icon
    entry=$($installation products "$WINEPREFIX")
    echo "msi_wine: Apps & features: $entry"
    product_icon=$(sed -n 's/.*\tProductIcon=//p' <<<"$entry")
    [ "$(sed 's/\tProductIcon=.*//' <<<"$entry")" = "$(printf 'DisplayName=%s\tDisplayVersion=%s\tPublisher=%s\tNoModify=1\tNoRepair=1' \
        "$folder_name" "$version" "Rodize Software")" ] || fail "the entries in Apps & features are: $entry"
    cmp -s "$(unix_path "$product_icon")" "$icon" || fail "the entry's icon is not the program's: $product_icon"

    [ "$(ls "$installed/..")" = "$folder_name" ] ||
        fail "Rodize Software's folder holds: $(ls "$installed/.." | tr '\n' ' ')"
    (cd "$installed" && find . -type f | sort) >"$work/installed-files"
    (cd "$work/unzipped"/*/ && find . -type f | sort) >"$work/zip-files"
    same_state "$work/zip-files" "$work/installed-files" "the installed files differ from the ZIP's"

    shortcut=$(shortcuts)
    [ "$(basename "$shortcut")" = "$folder_name.lnk" ] || fail "the Start-menu shortcuts are: $shortcut"
    link=$($installation shortcut "$shortcut")
    echo "msi_wine: shortcut ${shortcut#"$WINEPREFIX/"}: $link"
    [ "$(sed -n 's/^target=\([^\t]*\).*/\1/p' <<<"$link")" = "C:\\Program Files\\Rodize Software\\$folder_name\\DaviDiriz.exe" ] ||
        fail "the shortcut does not start the installed program: $link"
    [ "$(sed -n 's/.*\tfolder=\([^\t]*\).*/\1/p' <<<"$link")" = "C:\\Program Files\\Rodize Software\\$folder_name\\" ] ||
        fail "the shortcut does not start in the program's folder: $link"
    cmp -s "$(unix_path "$(sed -n 's/.*\ticon=//p' <<<"$link")")" "$icon" ||
        fail "the shortcut's icon is not the program's: $link"
}

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/unzipped"
# Windows Installer's own cache folder stays, as on every Windows.
$installation state "$WINEPREFIX" | grep -vx 'folder drive_c/windows/Installer' >"$work/fresh"

# --- Install, the installed program end to end, install again. ---
msi_run "$msi" /i
expect_one_installation
"$here/e2e_wine.sh" "$installed/DaviDiriz.exe" "$picture"
$installation state "$WINEPREFIX" >"$work/installed"
msi_run "$msi" /i
$installation state "$WINEPREFIX" >"$work/again"
same_state "$work/installed" "$work/again" "installing the same package again changed the installation"
echo "msi_wine: installing again changed nothing"

# --- Uninstall: nothing of it is left. ---
msi_run "$msi" /x
$installation state "$WINEPREFIX" | grep -vx 'folder drive_c/windows/Installer' >"$work/removed"
same_state "$work/fresh" "$work/removed" "the uninstall left something behind"
echo "msi_wine: uninstalled, nothing left"

# --- Over a lower version: one installation, this one. ---
msi_run "$work/lower.msi" /i
[ -n "$(shortcuts | grep -F "Davi Diriz $lower.lnk")" ] || fail "version $lower did not install its shortcut"
msi_run "$msi" /i
expect_one_installation
msi_run "$msi" /x
$installation state "$WINEPREFIX" | grep -vx 'folder drive_c/windows/Installer' >"$work/removed"
same_state "$work/fresh" "$work/removed" "the uninstall after the upgrade left something behind"
echo "msi_wine: upgraded from $lower, then uninstalled, nothing left"
echo "msi_wine: PASS"
