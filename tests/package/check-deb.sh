#!/usr/bin/env bash
# Builds the .deb from a built tree, unpacks it into a scratch root, checks its contents and starts the installed program.
# Usage: check-deb.sh BUILD_DIR VERSION APP_ID   (run under scripts/with-xvfb)
set -euo pipefail

build=$1 version=$2 app_id=$3
tmp=$(mktemp -d)
app=
cleanup() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# cpack writes its staging tree and the package into the scratch folder, never into the build tree.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$tmp/out/davidiriz_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb" >&2; ls "$tmp/out" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = davidiriz ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "Rodize Software" ] || fail "Maintainer is '$(field Maintainer)'"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    field Depends | grep -q "\b$needed\b" || fail "Depends lacks $needed: $(field Depends)"
done

root=$tmp/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
binary=$root/usr/bin/DaviDiriz
for path in "$binary" "$desktop" "$metainfo" \
    "$root/usr/share/icons/hicolor/32x32/apps/$app_id.png" \
    "$root/usr/share/icons/hicolor/48x48/apps/$app_id.png"; do
    [ -f "$path" ] || fail "missing ${path#"$root"}"
done
[ -x "$binary" ] || fail "the program is not executable"
if readelf --section-headers "$binary" | grep -q '\.symtab'; then
    fail "the program in the package is not stripped"
fi
for size in 32 48; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    got=$(identify -format '%m %wx%h' "$png" 2>/dev/null || true)
    [ "$got" = "PNG ${size}x${size}" ] || fail "${png#"$root"} is '$got', not a ${size}x${size} PNG"
done

# The desktop entry launches the installed program and names the installed icon.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = DaviDiriz ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Name)" = "Davi Diriz" ] || fail "Name is '$(entry Name)'"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the installed entry"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"

# The installed program shows its splash, then its main window.
runtime=$tmp/runtime
mkdir -m 0700 "$runtime"
XDG_RUNTIME_DIR=$runtime "$binary" >"$tmp/app.log" 2>&1 &
app=$!
window=
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Davi Diriz 1\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "the main window 'Davi Diriz 1.0' did not appear within 60 s"
    cat "$tmp/app.log" >&2
else
    # What a desktop's StartupWMClass matches the window against.
    wm_class=$(xprop -id "$window" WM_CLASS)
    wanted=$(entry StartupWMClass)
    [[ $wm_class == *"\"$wanted\""* ]] || fail "the window's $wm_class does not hold $wanted"
fi
if kill -0 "$app" 2>/dev/null; then
    kill "$app"
    wait "$app" 2>/dev/null || true
else
    fail "the program ended by itself"
    cat "$tmp/app.log" >&2
fi
app=

if [ "$failures" -ne 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "package $(basename "$deb") checked"
