#!/bin/sh
# The software-centre entry's releases list the version of debian/changelog, the newest first.
# Usage: appstream_release.sh <metainfo.xml> <version>
set -eu
metainfo=$1
version=$2

newest=$(grep -o '<release [^>]*version="[^"]*"' "$metainfo" | head -1 | sed 's/.*version="//; s/"$//')
[ -n "$newest" ] || { echo "FAIL: $metainfo lists no release" >&2; exit 1; }
[ "$newest" = "$version" ] || {
  echo "FAIL: the newest release in $metainfo is $newest, but debian/changelog says $version" >&2
  exit 1
}
echo "AppStream lists release $version first"
