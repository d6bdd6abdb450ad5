#!/usr/bin/env bash
# The version lives in project(); the Debian changelog's latest entry and the metainfo's release must agree with it.
# Usage: check-version.sh CHANGELOG PROJECT_VERSION METAINFO
set -euo pipefail
changelog=$1 project_version=$2 metainfo=$3

version=$(dpkg-parsechangelog -l "$changelog" -S Version)
# The day as written in the entry, whatever its time zone.
day=$(date -d "$(dpkg-parsechangelog -l "$changelog" -S Date | awk '{print $2, $3, $4}')" +%F)
release=$(grep -o '<release [^>]*>' "$metainfo")
status=0
[ "$version" = "$project_version" ] ||
    { echo "FAIL: debian/changelog is at $version, project() at $project_version" >&2; status=1; }
[[ $release == *"version=\"$project_version\""* ]] ||
    { echo "FAIL: the metainfo's release is $release, not $project_version" >&2; status=1; }
[[ $release == *"date=\"$day\""* ]] ||
    { echo "FAIL: the metainfo's release is $release, the changelog's entry is of $day" >&2; status=1; }
[ "$status" -eq 0 ] && echo "version $version, released $day: changelog, project() and metainfo agree"
exit "$status"
