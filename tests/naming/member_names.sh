#!/bin/sh
# Fails when a data member in ui/, net/ or app/ breaks the one naming convention: members of a
# class end with '_' (rollButton_), fields of a plain struct are capitalised (Port), as in core/.
# A name like rollButton, without either, is what the old mix looked like.
cd "$1" || exit 2
dirs=""
for d in ui net app; do
  [ -d "$d" ] && dirs="$dirs $d"
done
# shellcheck disable=SC2086
found=$(find $dirs -name '*.h' -o -name '*.cpp' | sort | xargs awk '
  FNR == 1 { depth = 0; n = 0; pending = 0 }
  {
    line = $0
    sub(/\/\/.*/, "", line)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    if (line ~ /^[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^;]*$/) pending = 1
    # A declaration directly in a record body: not a function, not a constant; each name of
    # "int low, high;" and "char tag[4];" counts.
    if (n > 0 && depth == records[n] && line !~ /[()]/ && line ~ /;[ \t]*$/ &&
        line !~ /^[ \t]*(using|return|friend|typedef|template|public|private|protected|case|enum|class|struct)/) {
      decl = line
      while (gsub(/<[^<>]*>/, "", decl)) {}
      gsub(/\{[^}]*\}/, "", decl)
      gsub(/\[[^]]*\]/, "", decl)
      sub(/;[ \t]*$/, "", decl)
      parts = split(decl, piece, ",")
      for (j = 1; j <= parts; j++) {
        sub(/=.*/, "", piece[j])
        if (!match(piece[j], /[A-Za-z_][A-Za-z0-9_]*[ \t]*$/)) continue
        name = substr(piece[j], RSTART)
        sub(/[ \t]*$/, "", name)
        if (name ~ /^[a-z]/ && name !~ /_$/ && name !~ /^k[A-Z]/) print FILENAME ":" FNR ": " name
      }
    }
    for (i = 1; i <= length(line); i++) {
      c = substr(line, i, 1)
      if (c == "{") {
        depth++
        if (pending) { records[++n] = depth; pending = 0 }
      } else if (c == "}") {
        if (n > 0 && depth == records[n]) n--
        depth--
      } else if (c == ";" && pending) {
        pending = 0
      }
    }
  }')
if [ -n "$found" ]; then
  echo "$found"
  echo "members above follow neither name_ (a class) nor Name (a plain struct)"
  exit 1
fi
echo "every member follows the naming convention"
