#!/usr/bin/env bash
# Runs a Windows test program under Wine as on a Windows machine that has neither Z003 nor osifont,
# the about window's stand-ins: a copy of the tests' prefix that has forgotten them, and fontconfig
# showing Wine the host's Liberation and DejaVu faces only. Wine reads every face in the folders
# fontconfig names (a rule rejecting faces does not hide them from it), and a prefix keeps the
# faces it saw when it was made. DAVI_WITHOUT_STAND_INS tells the program that they must be missing.
# Usage: without_faces.sh PROGRAM.exe [ARGUMENT...]   (DISPLAY: a private X server;
# DAVI_WINE_TEMPLATE: the prefix scripts/test-windows copies; WINEPATH: Qt and the MinGW runtime)
set -euo pipefail

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" without_faces

export WINEPREFIX=$work/prefix
cp -a "${DAVI_WINE_TEMPLATE:?the prefix made by scripts/test-windows}" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
# No Wine process runs in the copy yet: its registry files can be edited as text.
sed -i -E '/Z003|osifont/Id' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"

folders=""
for face in "Liberation Sans" "Liberation Serif" "DejaVu Sans"; do
    file=$(fc-match -f '%{file}' "$face")
    [[ $(fc-match -f '%{family}' "$face") == "$face"* ]] || fail "no $face on this machine"
    folders+="  <dir>$(dirname "$file")</dir>"$'\n'
done
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
$folders  <cachedir>$work/fontconfig</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf
if FC_DEBUG=0 fc-list : family | grep -qiE '^(Z003|osifont)'; then
    fail "fontconfig still shows Z003 or osifont"
fi

DAVI_WITHOUT_STAND_INS=1 "$(dirname "${BASH_SOURCE[0]}")/wine-run" "$@"
