#!/usr/bin/env bash
# The program's texts and their translations.
#   translations.sh update   extract the texts into po/daubery.pot, merge it into po/*.po
#   translations.sh check    fail unless po/daubery.pot holds exactly the texts of the
#                            sources and every po/LANG.po translates all of them, with
#                            nothing fuzzy, placeholders and "&" marks kept
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

extract() {
  # File names without line numbers, so moving code around changes nothing here.
  find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --output="$1" --language=C++ --from-code=UTF-8 \
      --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrLater \
      --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
      --package-name=Daubery --package-version=2.0.2 \
      --msgid-bugs-address=daubery@example.org
}

# The catalogue without the dates xgettext writes into it.
stable() {
  grep -v '^"POT-Creation-Date:' "$1"
}

case "${1:-}" in
update)
  extract po/daubery.pot
  while read -r lang; do
    [ -f "po/$lang.po" ] || msginit --no-translator --locale="$lang.UTF-8" \
      --input=po/daubery.pot --output-file="po/$lang.po"
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file \
      "po/$lang.po" po/daubery.pot
  done < <(grep -v "^#" po/LINGUAS || true)
  ;;
check)
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  status=0
  extract "$tmp/daubery.pot"
  if ! diff -u <(stable po/daubery.pot) <(stable "$tmp/daubery.pot") > "$tmp/pot.diff"; then
    echo "po/daubery.pot is not what the sources hold; run scripts/translations.sh update:"
    head -n 60 "$tmp/pot.diff"
    status=1
  fi
  while read -r lang; do
    po="po/$lang.po"
    if [ ! -f "$po" ]; then
      echo "$po is missing"
      status=1
      continue
    fi
    # Placeholders, plural forms, the header and accelerator marks.
    if ! msgfmt --check --check-accelerators='&' -o /dev/null "$po"; then
      status=1
    fi
    msgmerge --quiet --no-fuzzy-matching -o "$tmp/$lang.po" "$po" "$tmp/daubery.pot"
    untranslated="$(msgattrib --untranslated --no-obsolete "$tmp/$lang.po" | grep -c '^msgid ' || true)"
    fuzzy="$(msgattrib --only-fuzzy --no-obsolete "$tmp/$lang.po" | grep -c '^msgid ' || true)"
    # msgattrib prints the header entry with any selection.
    if [ "$untranslated" -gt 1 ] || [ "$fuzzy" -gt 1 ]; then
      echo "$po: $((untranslated > 0 ? untranslated - 1 : 0)) untranslated, $((fuzzy > 0 ? fuzzy - 1 : 0)) fuzzy:"
      msgattrib --untranslated --no-obsolete "$tmp/$lang.po" | grep '^msgid ' | tail -n +2 | head -n 20
      msgattrib --only-fuzzy --no-obsolete "$tmp/$lang.po" | grep '^msgid ' | tail -n +2 | head -n 20
      status=1
    fi
  done < <(grep -v "^#" po/LINGUAS || true)
  exit $status
  ;;
*)
  echo "usage: $0 update|check" >&2
  exit 2
  ;;
esac
