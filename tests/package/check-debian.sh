#!/usr/bin/env bash
# Builds the Debian package from a copy of the checkout, runs lintian, checks what the package holds,
# then installs it into a throwaway root of the host's Debian release, starts it, purges it and checks that nothing of it is left.
# Usage: check-debian.sh OUT_DIR   (as root, under scripts/with-xvfb; OUT_DIR is the stage's build folder)
# The minimal root is made once by debootstrap and kept in $DAVI_CHROOT_CACHE (/var/cache/davidiriz/debian-root),
# keyed on what it is made from (the release included). Where no root can be made, the package is unpacked instead and its
# dependencies are resolved with apt-get --simulate against an empty system.
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
app_id=fr.rodize.DaviDiriz
# Listings are compared with comm: one collation for all of them.
export LC_COLLATE=C
[ -n "${DISPLAY:-}" ] || { echo "check-debian: run under scripts/with-xvfb" >&2; exit 2; }

# shellcheck source=../../scripts/steps.sh
source "$src/scripts/steps.sh"
# shellcheck source=../../scripts/bare-root.sh
source "$src/scripts/bare-root.sh"

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
name=davidiriz_${version}_$arch

# --- Build from a copy: dpkg-buildpackage writes its results beside the source folder. ---
rm -rf "$out/src" "$out/unpacked" "$out/root"
tree=$out/src/davidiriz-$version
mkdir -p "$tree"
# The source is kept as a tarball: the autopkgtest runs from an unbuilt copy of it.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked and new files as they are on disk; build folders and other ignored files stay out.
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) >"$out/source.tar"
else
    (cd "$src" && tar --exclude='./build*' --exclude=./.git -cf - .) >"$out/source.tar"
fi
tar -xf "$out/source.tar" -C "$tree"
say "building $name.deb with dpkg-buildpackage"
if command -v ccache >/dev/null; then
    # debhelper gives the build a HOME of its own: name the usual cache, or every build is cold.
    CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
    # No base_dir: ccache would hand the compiler relative paths, and the debugging information
    # would differ from a build without ccache.
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR
fi
(cd "$tree" && dpkg-buildpackage -us -uc -b -Jauto) >"$out/dpkg-buildpackage.log" 2>&1 ||
    { tail -n 60 "$out/dpkg-buildpackage.log" >&2; fail "dpkg-buildpackage failed (log: $out/dpkg-buildpackage.log)"; }
deb=$out/src/$name.deb
changes=$out/src/$name.changes
[ -f "$deb" ] || fail "no $name.deb"
[ -f "$changes" ] || fail "no $name.changes"

# --- lintian on the binary package and on the .changes: no error, no warning. ---
say "lintian"
for target in "$deb" "$changes"; do
    lintian --fail-on error,warning --display-info --display-experimental --pedantic "$target" \
        >"$out/lintian.log" 2>&1 || { cat "$out/lintian.log" >&2; fail "lintian reports an error or a warning"; }
    # Whatever else it says (informational, pedantic, experimental) is shown, and listed in the README.
    grep -v '^running with root privileges' "$out/lintian.log" | sed "s|^|  lintian $(basename "$target"): |" || true
done

# --- What the package says and holds. ---
say "checking the package's fields and files"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = davidiriz ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
depends=$(field Depends)
# The layout was measured with these faces; Qt's libraries come from the shared-library scan.
for needed in fonts-liberation2 fonts-urw-base35 fonts-osifont libqt6widgets6 libqt6gui6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

root=$out/unpacked
dpkg -x "$deb" "$root"
[ -L "$root/usr/bin/davidiriz" ] || fail "usr/bin/davidiriz is not a link to the program"
program=$(readlink -f "$root/usr/bin/davidiriz")
[ -f "$program" ] && [ -x "$program" ] || fail "usr/bin/davidiriz points to no program"
# The title is derived from the file's name, so that name keeps its capitals.
[ "$(basename "$program")" = DaviDiriz ] || fail "the program file is $(basename "$program")"
[ ! -e "$root/usr/bin/DaviDiriz" ] || fail "a second, upper-case command is installed"
"$src/tests/package/check-no-run-path.sh" "$program" || fail "the installed program carries a run path"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
for path in "$desktop" "$metainfo" \
    "$root/usr/share/man/man1/davidiriz.1.gz" "$root/usr/share/man/en/man1/davidiriz.1.gz" \
    "$root/usr/share/doc/davidiriz/copyright" "$root/usr/share/doc/davidiriz/changelog.gz"; do
    [ -f "$path" ] || fail "missing ${path#"$root"}"
done
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = davidiriz ] || fail "the desktop entry's Exec is '$(entry Exec)'"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the installed entry"
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<binary>davidiriz</binary>" "$metainfo" || fail "the metainfo does not provide davidiriz"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# The icon that the entry names, at every size drawn in resources/icon, each as large as its
# folder says, and the scalable one; nothing else in the icon theme.
[ "$(entry Icon)" = "$app_id" ] || fail "the desktop entry's Icon is '$(entry Icon)'"
hicolor=$root/usr/share/icons/hicolor
wanted_icons=("scalable/apps/$app_id.svg")
for drawn in "$src"/resources/icon/DaviDiriz-[0-9]*.png; do
    size=$(basename "$drawn" .png)
    size=${size#DaviDiriz-}
    png=$hicolor/${size}x$size/apps/$app_id.png
    wanted_icons+=("${size}x$size/apps/$app_id.png")
    [ -f "$png" ] || fail "missing ${png#"$root"}"
    [[ $(file -b "$png") == "PNG image data, $size x $size, 8-bit/color RGBA, "* ]] ||
        fail "${png#"$root"} is $(file -b "$png")"
done
diff <(printf '%s\n' "${wanted_icons[@]}" | sort) <(cd "$hicolor" && find . -type f -printf '%P\n' | sort) ||
    fail "the icon theme's files are not those drawn (< drawn, > installed)"
python3 - "$hicolor/scalable/apps/$app_id.svg" <<'EOF' || fail "the scalable icon is no square SVG picture"
import sys
import xml.etree.ElementTree as ET
svg = ET.parse(sys.argv[1]).getroot()
_, _, width, height = (float(v) for v in svg.get("viewBox", "").split())
sys.exit(not (svg.tag == "{http://www.w3.org/2000/svg}svg" and width == height > 0 and len(svg) > 1))
EOF

# French by default, English for `man -L en`; each says that the program takes no options.
man_text() { MANPATH=$root/usr/share/man MANWIDTH=80 man "$@" davidiriz 2>&1 | col -b; }
french=$(man_text -L fr) default=$(man_text -L C) english=$(man_text -L en)
grep -q "^NOM" <<<"$french" || fail "the French manual page is missing"
grep -q "^OPTIONS" <<<"$french" || fail "the French manual page has no OPTIONS"
# Words only: groff 1.23 (Debian 13) justifies the line and sets two spaces after a full stop.
words() { tr -s '[:space:]' ' ' <<<"$1"; }
grep -q "Aucune\. Le programme ne tient compte d.aucun argument" <<<"$(words "$french")" ||
    fail "the French page does not say that there are no options"
[ "$default" = "$french" ] || fail "the manual page outside any locale is not the French one"
grep -q "^NAME" <<<"$english" || fail "man -L en does not give the English page"
grep -q "None\. The program takes no notice of" <<<"$(words "$english")" ||
    fail "the English page does not say that there are no options"

# --- Built as Debian builds: the tests that need no display ran, every compile and link line got
# the hardening flags (blhc), and the program carries every protection (hardening-check). ---
say "the build's own tests, blhc and hardening-check"
grep -q '^100% tests passed' "$out/dpkg-buildpackage.log" || fail "the package build ran no test (dh_auto_test)"
blhc --debian --all "$out/dpkg-buildpackage.log" >"$out/blhc.log" 2>&1 ||
    { cat "$out/blhc.log" >&2; fail "blhc finds flags missing in the build log"; }
hardening-check "$program" >"$out/hardening-check.log" 2>&1 || true
cat "$out/hardening-check.log"
# A program is marked for control-flow protection only when every object linked into it is, the
# C library's start files included. Debian's (Scrt1.o, crti.o, crtn.o; 12 and 13 alike) carry no
# mark, and rightly: their _init and _fini, which the C library calls through a pointer, begin
# without endbr64, so forcing the mark (-z ibt -z shstk) would fault where the protection is
# enforced. There the "no" is accepted only when the linker, asked to report every input without
# the mark, names those start files and nothing of ours: the program is linked once more, as the
# build linked it, with -z cet-report=warning.
no_lines=$(grep ': no' "$out/hardening-check.log" || true)
if [ "$arch" = amd64 ] && grep -q '^ Control flow integrity: no' <<<"$no_lines"; then
    link_dir=$tree/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/app
    [ -f "$link_dir/CMakeFiles/DaviDiriz.dir/link.txt" ] || fail "no link command for the program in $link_dir"
    (cd "$link_dir" && eval "$(sed 's| -o DaviDiriz | -o DaviDiriz.cet-report |' CMakeFiles/DaviDiriz.dir/link.txt)" \
        -Wl,-z,cet-report=warning) >"$out/cet-report.log" 2>&1 || { cat "$out/cet-report.log" >&2; fail "relinking the program failed"; }
    rm -f "$link_dir/DaviDiriz.cet-report"
    unmarked=$(sed -n 's|^.*ld[^ ]*: \([^ :]*\): warning: missing IBT and SHSTK properties$|\1|p' "$out/cet-report.log" |
        xargs -r -n 1 basename | sort | tr '\n' ' ')
    [ "$unmarked" = "Scrt1.o crti.o crtn.o " ] ||
        { cat "$out/cet-report.log" >&2; fail "inputs without control-flow protection other than the C library's start files: $unmarked"; }
    for file in Scrt1.o crti.o crtn.o; do
        ! readelf -n "$(c++ -print-file-name=$file)" | grep -q 'x86 feature: IBT, SHSTK' ||
            fail "$file is marked, yet the program is not"
    done
    no_lines=$(grep -v '^ Control flow integrity: no' <<<"$no_lines" || true)
    # Compile lines, not moc's preprocessor runs (-E).
    if grep -E '^(cd [^&]*&& )?(ccache )?/usr/bin/c\+\+ .* -c ' "$out/dpkg-buildpackage.log" | grep -v -- ' -E ' |
        grep -v -- '-fcf-protection' >"$out/no-cf-protection.txt"; then
        head -n 3 "$out/no-cf-protection.txt" >&2
        fail "$(wc -l <"$out/no-cf-protection.txt") compile lines without -fcf-protection (all in $out/no-cf-protection.txt)"
    fi
    echo "check-debian: control-flow protection in every object of ours (-fcf-protection on every compile line; the linker finds the mark missing only in the C library's start files: ${unmarked% })"
fi
# Debian 13's hardening-check asks every program for the AArch64 marks (BTI, PAC), which no
# program of another architecture can carry.
if [ "$arch" != arm64 ]; then
    no_lines=$(grep -v '^ Branch Protection: no' <<<"$no_lines" || true)
fi
[ -z "$no_lines" ] || fail "hardening-check: $no_lines"

# --- Reproducible: one more build, varied as Debian's reproducible-builds checks vary it, gives the
# same .deb files bit for bit as the first; where not, diffoscope says why. reprotest takes the
# first build as its control and makes the second one from a fresh copy of the source, without
# its tests (nocheck builds the same package) and without the compiler cache, whose entries are
# keyed on the build path. The locale is German, which the machine has and which sorts unlike C.
# Left out: another user and group, which needs a second account on the machine.
# reprotest changes the host and domain name in a namespace of their own, made inside a user
# namespace. The kernel refuses that to a process in a chroot (a bare root of another release);
# there reprotest can ask sudo for a plain one instead, if sudo takes the command reprotest
# gives it: Debian 13's reprotest calls plain sudo, Debian 12's adds a host name, which Debian
# 12's sudo refuses with a command. Where neither works the names stay.
# DAVI_REPROTEST=0 leaves it out. ---
if [ "${DAVI_REPROTEST:-1}" != 0 ]; then
    names=()
    varied="host and domain name, "
    if ! unshare -r --uts true 2>/dev/null; then
        # Asked of reprotest's own interpreter, which another python3 on the PATH may not be.
        interpreter=$(sed -n '1s/^#! *//p' "$(command -v reprotest)")
        read -ra reprotest_sudo <<<"$($interpreter -c 'from reprotest.build import SUDO; print(" ".join(SUDO))' 2>/dev/null || true)"
        if [ "$(id -u)" -eq 0 ] && [ "${#reprotest_sudo[@]}" -gt 0 ] && "${reprotest_sudo[@]}" true 2>/dev/null; then
            names=(--vary=domain_host.use_sudo=1)
        else
            names=(--vary=-domain_host)
            varied=""
            echo "check-debian: the host and domain name are not varied: no user namespace here, and sudo cannot make the namespace instead" >&2
        fi
    fi
    say "reprotest: a second build with build path, time, time zone, locale, umask, ${varied}file order and more varied"
    rm -rf "$out/control" "$out/reprotest" "$out/reprotest-source" "$out/reprotest-tmp"
    mkdir -p "$out/control" "$out/reprotest-source" "$out/reprotest-tmp"
    # Laid out as reprotest stores a build: the artifacts beside an empty source-root.
    mkdir -p "$out/control/source-root"
    cp "$out/src/"*.deb "$out/control/"
    tar -xf "$out/source.tar" -C "$out/reprotest-source"
    status=0
    TMPDIR=$out/reprotest-tmp reprotest --vary=-user_group --vary=locales.locale=de_DE.UTF-8 "${names[@]}" \
        --control-build "$out/control" --store-dir "$out/reprotest" --diffoscope-arg=--text="$out/diffoscope.txt" \
        --build-command 'CCACHE_DISABLE=1 DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage --no-sign -b -Jauto' \
        "$out/reprotest-source" '../*.deb' -- null >"$out/reprotest.log" 2>&1 || status=$?
    # reprotest answers 1 when the builds differ, anything else when it could not compare them.
    if [ "$status" -eq 1 ]; then
        tail -n 30 "$out/reprotest.log" >&2; head -n 80 "$out/diffoscope.txt" >&2 2>/dev/null || true
        fail "the second build differs (reprotest: $out/reprotest.log, diffoscope: $out/diffoscope.txt)"
    elif [ "$status" -ne 0 ]; then
        tail -n 30 "$out/reprotest.log" >&2
        fail "reprotest could not make or compare the second build (exit $status; log: $out/reprotest.log)"
    fi
    rm -rf "$out/reprotest-source" "$out/reprotest-tmp"
fi

# --- A throwaway root of the host's release: made once by debootstrap, then kept as a tarball. ---
# The package is built against the host's libraries, so it is installed where they are the same.
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || fail "/etc/os-release names no release (VERSION_CODENAME)"
bare_root_locate "$release"
base=$bare_root_base
mirror=$bare_root_mirror
cache=$bare_root_cache
# chroot, namespaces and device nodes need root; anyone else gets the unpacked check below.
[ "$(id -u)" -eq 0 ] || base=/nonexistent
if [ "$(id -u)" -eq 0 ] && [ ! -f "$base" ] && command -v debootstrap >/dev/null; then
    say "making the minimal $release root (once; kept in $cache)"
    bare_root_make "$out/root" "$out/debootstrap.log" ||
        echo "check-debian: debootstrap failed (log: $out/debootstrap.log)" >&2
    rm -rf "$out/root"
fi

if [ ! -f "$base" ]; then
    # No root could be made: resolve the dependencies against an empty system, run the unpacked program.
    say "no throwaway root: apt-get --simulate against an empty system, then the unpacked program"
    : >"$out/empty-status"
    apt-get install --simulate --no-install-recommends -o Dir::State::status="$out/empty-status" \
        "$deb" >"$out/simulate.log" 2>&1 || { cat "$out/simulate.log" >&2; fail "the dependencies do not resolve"; }
    for needed in fonts-liberation2 fonts-urw-base35 fonts-osifont libqt6widgets6; do
        grep -q "^Inst $needed " "$out/simulate.log" || fail "apt would not install $needed"
    done
    runtime=$(mktemp -d)
    XDG_RUNTIME_DIR=$runtime "$root/usr/bin/davidiriz" >"$out/program.log" 2>&1 &
    program_pid=$!
    trap 'kill "$program_pid" 2>/dev/null || true; rm -rf "$runtime"' EXIT
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name '^Davi Diriz 1\.0$' >/dev/null 2>&1 && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Davi Diriz 1\.0$' >/dev/null 2>&1 ||
        { cat "$out/program.log" >&2; fail "'Davi Diriz 1.0' did not appear"; }
    say "PASS (unpacked, not installed: no throwaway root)"
    exit 0
fi

say "unpacking the throwaway root"
mkdir -p "$out/root"
tar -C "$out/root" -xf "$base"
root=$out/root
# The host's Debian sources and package lists, so that apt in the root sees the same versions.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    rm -f "$root/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
    for list in /var/lib/apt/lists/*_dists_*; do
        case "$(basename "$list")" in
            "$(echo "$mirror" | sed 's|^https\?://||; s|/|_|g')"_* | *debian-security_*) cp "$list" "$root/var/lib/apt/lists/" ;;
        esac
    done
fi
# The root is thrown away after: dpkg need not sync every file it writes.
apt_fast=(-o DPkg::Options::=--force-unsafe-io)
# In its own mount and process namespaces: /proc is the root's own, and every process in it ends with it.
namespaces=(--mount --pid --fork --kill-child --mount-proc="$root/proc")
proc_mounted=0
private_mounts=1
mount_proc() {
    [ "$private_mounts" -eq 1 ] || [ "$proc_mounted" -eq 1 ] || mount -t proc proc "$root/proc"
    [ "$private_mounts" -eq 1 ] || proc_mounted=1
}
unmount_proc() {
    [ "$proc_mounted" -eq 0 ] || umount "$root/proc" || umount -l "$root/proc" || true
    proc_mounted=0
}
if ! unshare --mount true 2>/dev/null; then
    # Inside a chroot "/" is no mount point, so no private mount namespace can be made: the root's
    # /proc is mounted here instead, and unmounted whichever way the check ends.
    private_mounts=0
    namespaces=(--pid --fork --kill-child)
    mount_proc
    trap unmount_proc EXIT
fi
in_root() {
    unshare "${namespaces[@]}" \
        chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
}
listing() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./dev -o -path ./var/cache \
        -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log \) -prune -o -print | sort)
}
[ -n "$(ls "$root/var/lib/apt/lists/" | grep -v '^lock$\|^partial$\|^auxfiles$' || true)" ] ||
    in_root apt-get update -q >"$out/apt-update.log" 2>&1 || fail "apt-get update in the root failed"

# Packages that the host or an earlier run already holds are handed in; only the others are downloaded.
cp "$deb" "$root/tmp/"
in_root apt-get install --print-uris -qq --no-install-recommends "/tmp/$name.deb" 2>/dev/null |
    sed -n "s/^'[^']*' \([^ ]*\) .*/\1/p" >"$out/wanted.txt" || true
while read -r file; do
    for dir in "$cache/debs" /var/cache/apt/archives; do
        if [ -f "$dir/$file" ]; then
            cp "$dir/$file" "$root/var/cache/apt/archives/"
            break
        fi
    done
done <"$out/wanted.txt"
say "installing $name.deb and its dependencies in the root ($(wc -l <"$out/wanted.txt") packages)"
install_package() { in_root apt-get install -y -q --no-install-recommends "${apt_fast[@]}" "/tmp/$name.deb"; }
# Lists older than the mirror name files that are gone from it: refresh them once and try again.
install_package >"$out/install.log" 2>&1 ||
    { in_root apt-get update -q && install_package; } >>"$out/install.log" 2>&1 ||
    { tail -n 40 "$out/install.log" >&2; fail "apt-get install of the package failed in the root"; }
mkdir -p "$cache/debs"
cp -n "$root/var/cache/apt/archives/"*.deb "$cache/debs/" 2>/dev/null || true

listing >"$out/installed.txt"

say "starting davidiriz in the root"
in_root /bin/sh -c "mkdir -m 0700 /tmp/runtime /tmp/home &&
    exec env DISPLAY=$DISPLAY XDG_RUNTIME_DIR=/tmp/runtime HOME=/tmp/home LANG=C.UTF-8 davidiriz" \
    >"$out/program.log" 2>&1 &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; unmount_proc' EXIT
window=
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Davi Diriz 1\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || { cat "$out/program.log" >&2; fail "'Davi Diriz 1.0' did not appear within 60 s"; }
say "'Davi Diriz 1.0' is on the screen"
desktop=$root/usr/share/applications/$app_id.desktop
wm_class=$(xprop -id "$window" WM_CLASS)
wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ $wm_class == *"\"$wanted\""* ]] || fail "the window's $wm_class does not hold StartupWMClass $wanted"
# A text that is no number in the mileage field: the error box's caption is the program's title.
xdotool windowfocus --sync "$window"
xdotool mousemove --sync --window "$window" 220 58 click 1
xdotool type --delay 30 "x"
xdotool mousemove --sync --window "$window" 512 191 click 1
box=
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Davidiriz$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box titled 'Davidiriz' after a wrong mileage"
# For a look at the installed program with only the fonts it depends on.
import -window root "$out/installed.png" 2>/dev/null || true
# The program runs under unshare, a child of the background shell: ending unshare ends it.
pkill -TERM -P "$program_pid" || true
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
trap unmount_proc EXIT

say "purging the package"
in_root apt-get purge -y -q "${apt_fast[@]}" davidiriz >"$out/purge.log" 2>&1 ||
    { tail -n 40 "$out/purge.log" >&2; fail "apt-get purge failed in the root"; }
state=$(in_root dpkg-query -W -f='${db:Status-Status}' davidiriz 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "davidiriz is still known to dpkg as '$state'"
rm -f "$root/tmp/$name.deb"
listing >"$out/after.txt"
# Nothing new anywhere; of the package's own paths only directories that others share may stay.
comm -13 "$out/installed.txt" "$out/after.txt" >"$out/created.txt"
[ ! -s "$out/created.txt" ] || { cat "$out/created.txt" >&2; fail "the program or its purge left new files"; }
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|/$||; /^\.$/d' | sort >"$out/shipped.txt"
comm -12 "$out/shipped.txt" "$out/after.txt" | while read -r path; do
    [ -d "$root/$path" ] && [ ! -L "$root/$path" ] || echo "$path"
done >"$out/left.txt"
[ ! -s "$out/left.txt" ] || { cat "$out/left.txt" >&2; fail "the purge left files of the package"; }
comm -23 "$out/installed.txt" "$out/after.txt" | grep -vxFf "$out/shipped.txt" >"$out/lost.txt" || true
[ ! -s "$out/lost.txt" ] || { cat "$out/lost.txt" >&2; fail "the purge took away files not of the package"; }

# --- piuparts in a copy of the root: install and purge, then an upgrade from a lower version
# (this package relabelled, served from a local repository) and purge, nothing left behind. ---
say "piuparts: install, purge, upgrade from a lower version"
older=$out/older
rm -rf "$older" && mkdir -p "$older/tree"
dpkg-deb -R "$deb" "$older/tree"
sed -i "s/^Version: .*/Version: $version~older/" "$older/tree/DEBIAN/control"
dpkg-deb --root-owner-group -b "$older/tree" "$older/davidiriz_$version~older_$arch.deb" >/dev/null
rm -rf "$older/tree"
(cd "$older" && dpkg-scanpackages . /dev/null >Packages 2>/dev/null)
rm -rf "$out/piuparts" "$out/piuparts.log"
mkdir -p "$out/piuparts"
# piuparts copies the root folder by folder, a mounted /proc with the rest.
unmount_proc
piuparts --existing-chroot="$root" --tmpdir="$out/piuparts" -d "$release" -m "$mirror" \
    --bindmount="$older" --extra-repo="deb [trusted=yes] file://$older ./" \
    --log-file="$out/piuparts.log" "$deb" >/dev/null 2>&1 ||
    { tail -n 60 "$out/piuparts.log" >&2; fail "piuparts failed (log: $out/piuparts.log)"; }
grep -q 'PASS: Installation, upgrade and purging tests' "$out/piuparts.log" ||
    fail "piuparts did not test the upgrade (log: $out/piuparts.log)"

# --- The package's autopkgtest (debian/tests), as Debian's CI runs it, in this root. ---
say "autopkgtest in the root"
rm -rf "$out/test-source" "$out/autopkgtest"
mkdir -p "$out/test-source"
tar -xf "$out/source.tar" -C "$out/test-source"
mount_proc
# The compiler cache named for the package build is not in the root.
unshare "${namespaces[@]}" env -u CMAKE_CXX_COMPILER_LAUNCHER autopkgtest --output-dir="$out/autopkgtest" "$deb" "$out/test-source" \
    -- chroot "$root" >"$out/autopkgtest.log" 2>&1 ||
    { tail -n 60 "$out/autopkgtest.log" >&2; fail "autopkgtest failed (log: $out/autopkgtest.log)"; }
grep -E '^installed-program +PASS' "$out/autopkgtest.log" || fail "autopkgtest did not pass installed-program"

unmount_proc
rm -rf --one-file-system "$root"
say "PASS"
