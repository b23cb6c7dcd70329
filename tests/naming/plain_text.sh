#!/bin/sh
# Fails when a label, message box, prompt or tooltip is made without ui/PlainText, which shows
# text from files and other players as written; Qt would otherwise read it as markup.
cd "$1" || exit 2
made='new QLabel\b|\bQMessageBox [A-Za-z_]+\(|QMessageBox::(information|warning|critical|question|about)\(|QInputDialog::get|setLabelText\('
dirs=""
for d in ui app net; do
  [ -d "$d" ] && dirs="$dirs $d"
done
# shellcheck disable=SC2086
found=$( { grep -rnE "$made" $dirs; grep -rn 'setToolTip(' $dirs | grep -v 'setToolTip(ToolTipText('; } |
  grep -v '^ui/PlainText\.')
if [ -n "$found" ]; then
  echo "$found"
  echo "made above without ui/PlainText: text from outside would be read as markup"
  exit 1
fi
echo "every label, message box, prompt and tooltip shows its text as written"
