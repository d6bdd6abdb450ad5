# The bare Debian roots of the package stage (tests/package/check-debian.sh) and of the other
# release's stage (scripts/test-other-release), sourced by both: one minimal root per release
# (debootstrap --variant=minbase), made once and kept as a tarball in $DAVI_CHROOT_CACHE
# (/var/cache/davidiriz/debian-root), keyed on what it is made from, so that either finds the
# other's.
#   bare_root_locate RELEASE   sets bare_root_base (the tarball, which may not exist yet) and bare_root_mirror
#   bare_root_make DIR LOG     makes the root in DIR (left there) and keeps it as that tarball
bare_root_cache=${DAVI_CHROOT_CACHE:-/var/cache/davidiriz/debian-root}
bare_root_locate() {
    local key
    bare_root_release=$1
    key=$( {
        echo "debootstrap --variant=minbase $bare_root_release"
        dpkg-query -W -f='${Version}\n' debootstrap 2>/dev/null || true
        cat /etc/apt/sources.list.d/debian.sources 2>/dev/null || true
    } | sha256sum | cut -c1-16)
    bare_root_base=$bare_root_cache/$bare_root_release-minbase-$key.tar
    bare_root_mirror=$(sed -n 's|^URIs: *\(http[^ ]*/debian\)$|\1|p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
        head -n 1 || true)
    bare_root_mirror=${bare_root_mirror:-http://deb.debian.org/debian}
}
bare_root_make() {
    local dir=$1 log=$2
    mkdir -p "$bare_root_cache/debs"
    debootstrap --variant=minbase --cache-dir="$bare_root_cache/debs" "$bare_root_release" "$dir" \
        "$bare_root_mirror" >"$log" 2>&1 || return 1
    rm -f "$dir/var/cache/apt/archives/"*.deb
    tar -C "$dir" -cf "$bare_root_base.part" . && mv "$bare_root_base.part" "$bare_root_base"
}
