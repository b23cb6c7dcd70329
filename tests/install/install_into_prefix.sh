#!/bin/sh
# Installs the build into a throw-away prefix (with a space in its name) and checks that the
# installed game is complete, registers its file type and starts from anywhere.
# Usage: install_into_prefix.sh <build dir> <source dir> <version> <programs' dir> <data dir>
# (the last two relative to the prefix: bin and share/quillbury by default, games and
# share/games/quillbury when debian/rules configures the build)
set -eu
build=$1
source=$2
version=$3
bindir=$4
datadir=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
tmp=$(cd -P "$tmp" && pwd -P)
prefix="$tmp/pre fix"
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state" \
  QT_QPA_PLATFORM=offscreen

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }

# The programs in their folder, every data file in the data folder, where the programs look for
# them (at its path from theirs).
data="$prefix/$datadir"
for p in quillbury quillbury-sim quillbury-server; do
  [ -x "$prefix/$bindir/$p" ] || fail "$p missing from $bindir"
done
[ ! -e "$prefix/lib/quillbury" ] || fail "lib/quillbury is left from the old layout"
(cd "$source/assets" && find . -type f \( -name database.dat -o -name '*.lang' -o -name '*.wav' \
  -o -path './pictures/*.svg' \)) >"$tmp/assets"
[ "$(grep -c . "$tmp/assets")" -gt 10 ] || fail "too few assets found in the source tree"
while IFS= read -r f; do
  [ -f "$data/$f" ] || fail "data file $f missing from $datadir"
done <"$tmp/assets"
for f in help/RULES.md help/RULES.da.md; do
  [ -f "$data/$f" ] || fail "$f missing from $datadir"
done
for f in share/applications/example.pellmark.Quillbury.desktop share/mime/packages/quillbury.xml \
         share/metainfo/example.pellmark.Quillbury.metainfo.xml \
         share/icons/hicolor/scalable/apps/quillbury.svg; do
  [ -f "$prefix/$f" ] || fail "$f missing"
done

# The manual pages, built when scdoc is there; man reads them without a warning.
if [ -f "$build/docs/man/quillbury.6" ]; then
  for p in quillbury quillbury-sim quillbury-server; do
    page="$prefix/share/man/man6/$p.6"
    [ -f "$page" ] || fail "manual page $p.6 missing from share/man/man6"
    if command -v man >/dev/null 2>&1; then
      warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man warns about $p.6: $warnings"
      MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^SYNOPSIS" || fail "$p.6 renders no SYNOPSIS"
    fi
  done
else
  echo "SKIP: manual pages not built (package scdoc)"
fi

# The menu starts the program by its absolute installed path, quoted for the space in it: a
# session's PATH need not hold the prefix's bin/ (nor /usr/games for the package).
exec_line=$(grep '^Exec=' "$prefix/share/applications/example.pellmark.Quillbury.desktop")
[ "$exec_line" = "Exec=\"$prefix/$bindir/quillbury\" %f" ] ||
  fail "the desktop entry has '$exec_line', not the installed program's path"

# Bitmap icons come from a helper built with the window; when built, they must be the right size.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3*256+$4 "x" $7*256+$8 }'; }
if [ -x "$build/packaging/quillbury-render-icon" ]; then
  for s in 48 256; do
    png="$prefix/share/icons/hicolor/${s}x${s}/apps/quillbury.png"
    [ -f "$png" ] || fail "icon $png missing"
    [ "$(png_size "$png")" = "${s}x${s}" ] || fail "icon $png is $(png_size "$png"), not ${s}x${s}"
  done
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$prefix/share/applications/example.pellmark.Quillbury.desktop" ||
    fail "desktop-file-validate"
else
  echo "SKIP: desktop-file-validate not installed (package desktop-file-utils)"
fi

# The software-centre entry is valid AppStream and names the menu entry it belongs to.
if command -v appstreamcli >/dev/null 2>&1; then
  metainfo="$prefix/share/metainfo/example.pellmark.Quillbury.metainfo.xml"
  appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate"; }
  grep -q '<launchable type="desktop-id">example.pellmark.Quillbury.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the desktop entry"
else
  echo "SKIP: appstreamcli not installed (package appstream)"
fi

# The type file compiles, and both the name and the content of a saved game identify it.
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$prefix/share/mime" >"$tmp/mime.log" 2>&1 ||
    { cat "$tmp/mime.log" >&2; fail "update-mime-database"; }
  grep -q '^[0-9]*:application/x-quillbury-game:\*\.qbgame$' "$prefix/share/mime/globs2" ||
    fail "*.qbgame does not map to application/x-quillbury-game in globs2"
  grep -q '^ QuillburyGame application/x-quillbury-game$' "$prefix/share/mime/XMLnamespaces" ||
    fail "root element QuillburyGame does not map to application/x-quillbury-game"
else
  echo "SKIP: update-mime-database not installed (package shared-mime-info)"
fi

# A desktop that reads only this prefix offers the game as the default for its saved games,
# which is what a double-click in a file manager uses; PATH does not hold the prefix.
if command -v update-mime-database >/dev/null 2>&1 && command -v update-desktop-database >/dev/null 2>&1 &&
   command -v gio >/dev/null 2>&1; then
  update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
  out=$(XDG_DATA_DIRS="$prefix/share" XDG_CONFIG_DIRS="$tmp/none" \
        gio mime application/x-quillbury-game 2>&1) || fail "gio mime: $out"
  echo "$out" | grep -q '^Default application .*example\.pellmark\.Quillbury\.desktop' ||
    fail "the game is not the default application for its saved games: $out"
else
  echo "SKIP: default application check needs update-desktop-database and gio"
fi

# The help and the version are printed without a display: a platform that needs one would abort.
nodisplay="env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"
out=$(cd / && $nodisplay "$prefix/$bindir/quillbury" --version 2>&1) || fail "--version exited with an error: $out"
case $out in
  *"$version"*) ;;
  *) fail "--version printed '$out', expected $version" ;;
esac
out=$(cd / && $nodisplay "$prefix/$bindir/quillbury" --help 2>&1) || fail "--help exited with an error: $out"
case $out in
  *"--seed"*) ;;
  *) fail "--help printed '$out', expected the options" ;;
esac

# Started through a symlink in another folder, with a saved game named relative to the
# current folder: the program must find its data and open that game.
mkdir -p "$tmp/some bin" "$tmp/my games"
ln -s "$prefix/$bindir/quillbury" "$tmp/some bin/qb"
cp "$source/fuzz/corpus/game/default-game.qbgame" "$tmp/my games/first game.qbgame"
out=$(cd "$tmp/my games" && QUILLBURY_MEASURE=0.5 timeout 30 "$tmp/some bin/qb" "first game.qbgame" 2>&1) ||
  { echo "$out" >&2; fail "installed game did not start and quit cleanly"; }
echo "$out" | grep -q '^first-paint-ms ' || { echo "$out" >&2; fail "no first paint"; }
echo "$out" | grep -qxF "loaded-game $tmp/my games/first game.qbgame" ||
  { echo "$out" >&2; fail "the saved game given on the command line was not shown"; }
# The installed simulator finds the company database too, started through a symlink elsewhere.
ln -s "$prefix/$bindir/quillbury-sim" "$tmp/some bin/qb-sim"
out=$(cd "$tmp/my games" && timeout 30 "$tmp/some bin/qb-sim" --games 2 --seed 1 --check 2>&1) ||
  { echo "$out" >&2; fail "installed quillbury-sim did not play"; }
echo "$out" | grep -q "invariants: all held" || { echo "$out" >&2; fail "quillbury-sim: no report"; }
# The installed server finds its data too, needs no window's library, prints its invite and
# ends cleanly on SIGTERM.
if command -v ldd >/dev/null 2>&1; then
  ! ldd "$prefix/$bindir/quillbury-server" | grep -q 'Qt6Widgets\|Qt6Gui' ||
    fail "quillbury-server links a window's library"
fi
ln -s "$prefix/$bindir/quillbury-server" "$tmp/some bin/qb-server"
(cd "$tmp/my games" && exec "$tmp/some bin/qb-server" --seats remote:Ann,classic:Cpu --port 0 \
  >"$tmp/invite" 2>"$tmp/server.log") &
server=$!
for _ in $(seq 100); do grep -q '^quillbury://' "$tmp/invite" && break; sleep 0.1; done
kill -TERM "$server"
status=0
wait "$server" || status=$?
grep -q '^quillbury://' "$tmp/invite" || { cat "$tmp/server.log" >&2; fail "installed quillbury-server printed no invite"; }
[ "$status" -eq 0 ] || { cat "$tmp/server.log" >&2; fail "quillbury-server exited $status on SIGTERM"; }
echo "installed game OK"
