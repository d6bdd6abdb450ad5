#!/usr/bin/env bash
# The installer under Wine, on a fresh prefix: a silent install puts the program under Program
# Files with its Start-menu shortcut and its "Apps & features" entry; the installed program runs
# end to end (e2e_wine.sh); installing again changes nothing; a silent uninstall leaves nothing
# behind; over a lower version, built here from the same files, the install leaves one
# installation of this version, at the lower one's very path and shortcut; and for the current
# user alone (MSIINSTALLPERUSER=1) it installs and uninstalls in the user's own places.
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
# No version in the folder, the shortcut or the entry's name: an upgrade keeps them all.
folder_name="Davi Diriz"
installed="$WINEPREFIX/drive_c/Program Files/Rodize Software/$folder_name"
installed_windows="C:\\Program Files\\Rodize Software\\$folder_name"

"$make_msi" "$zip" "$lower" "$work/lower.msi"

# msi_run MSI /i|/x [PROPERTY=VALUE...]: silently, and the registry saved for installation.py.
msi_run() {
    local started=$SECONDS status=0 package=$1 action=$2
    shift 2
    wine msiexec "$action" "$(windows_path "$package")" "$@" /qn </dev/null || status=$?
    wineserver -w
    echo "msi_wine: msiexec $action $(basename "$package") $* /qn: exit code $status in $((SECONDS - started)) s"
    [ "$status" -eq 0 ] || fail "msiexec $action $(basename "$package") $* ended with exit code $status"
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
# expect_one_installation [VERSION [SCOPE]]   (SCOPE: machine, or user for the user's own entry)
expect_one_installation() {
    local entry shortcut link product_icon expected_version=${1:-$version} scope=${2:-machine}
    entry=$($installation products "$WINEPREFIX")
    echo "msi_wine: Apps & features: $entry"
    product_icon=$(sed -n 's/.*\tProductIcon=\([^\t]*\).*/\1/p' <<<"$entry")
    [ "$(sed 's/\tProductIcon=[^\t]*//' <<<"$entry")" = "$(printf 'DisplayName=%s\tDisplayVersion=%s\tPublisher=%s\tNoModify=1\tNoRepair=1\tScope=%s' \
        "$folder_name" "$expected_version" "Rodize Software" "$scope")" ] || fail "the entries in Apps & features are: $entry"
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
    [ "$(sed -n 's/^target=\([^\t]*\).*/\1/p' <<<"$link")" = "$installed_windows\\DaviDiriz.exe" ] ||
        fail "the shortcut does not start the installed program: $link"
    [ "$(sed -n 's/.*\tfolder=\([^\t]*\).*/\1/p' <<<"$link")" = "$installed_windows\\" ] ||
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

# --- Over a lower version: one installation, this one, where the lower one was. ---
msi_run "$work/lower.msi" /i
expect_one_installation "$lower"
lower_shortcut=$(shortcuts)
msi_run "$msi" /i
expect_one_installation
[ "$(shortcuts)" = "$lower_shortcut" ] ||
    fail "the upgrade moved the shortcut from $lower_shortcut to $(shortcuts)"
echo "msi_wine: upgraded from $lower in place: $installed_windows\\DaviDiriz.exe, ${lower_shortcut#"$WINEPREFIX/"}"
msi_run "$msi" /x
$installation state "$WINEPREFIX" | grep -vx 'folder drive_c/windows/Installer' >"$work/removed"
same_state "$work/fresh" "$work/removed" "the uninstall after the upgrade left something behind"
echo "msi_wine: upgraded from $lower, then uninstalled, nothing left"

# --- For the current user alone: the user's Start menu, entry and Windows Installer registration. ---
# The package is dual-purpose (ALLUSERS=2), so Windows Installer 5 installs it for the user alone,
# without elevation, on MSIINSTALLPERUSER=1, under the user's Programs folder. Wine's installer
# knows neither that property nor the user's Programs folder: it is asked the older way
# (ALLUSERS empty), and keeps Program Files, where Wine needs no rights.
[ "$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ALLUSERS" {print $2}')" = 2 ] ||
    fail "the package is not dual-purpose (its ALLUSERS is not 2)"
msi_run "$msi" /i ALLUSERS=
expect_one_installation "$version" user
case "$(shortcuts)" in
    "$WINEPREFIX"/drive_c/users/*) ;;
    *) fail "the per-user install's shortcut is not in the user's Start menu: $(shortcuts)" ;;
esac
msi_run "$msi" /x
# Windows Installer keeps its own per-user folder, as it keeps drive_c/windows/Installer.
$installation state "$WINEPREFIX" | grep -vx 'folder drive_c/windows/Installer' |
    grep -vE '^folder drive_c/users/[^/]+/AppData/Roaming/Microsoft/Installer$' >"$work/removed"
same_state "$work/fresh" "$work/removed" "the per-user uninstall left something behind"
echo "msi_wine: installed for the current user alone, then uninstalled, nothing left"
echo "msi_wine: PASS"
