#!/bin/sh
# The manual pages as the build makes them (and the install puts them in
# share/man): `man -l` shows the program's Polish messages in them with
# their letters under a UTF-8 locale, and under LANG=C (a terminal of
# ASCII only) without the accents but with no letter lost. groff finds
# nothing to warn of in them.
#
#   manual_page_test.sh BUILD_DIR
#
# Skipped (77) without man or groff.
set -u
pages=$1/assets/package

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
for tool in man groff preconv zcat; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done

# page, locale, the text it must show
while read -r page locale text; do
  text=$(printf '%s' "$text" | tr _ ' ')
  shown=$(LANG=$locale LC_ALL=$locale MANWIDTH=80 man -l "$pages/$page" 2>&1) || fail "man -l $page under $locale"
  printf '%s\n' "$shown" | grep -qF "$text" ||
    fail "$page under LANG=$locale does not show \"$text\": $(printf '%s\n' "$shown" | grep -F uruchomiony)"
done <<'CASES'
en/tarvek.1.gz C.UTF-8 (Ten_program_jest_już_uruchomiony.)
en/tarvek.1.gz C (Ten_program_jest_juz_uruchomiony.)
pl/tarvek.1.gz C.UTF-8 Ten_program_jest_już_uruchomiony.
CASES

for device in utf8 ascii; do
  warnings=$(zcat "$pages/en/tarvek.1.gz" | groff -man -ww -z -T"$device" 2>&1)
  [ -z "$warnings" ] || fail "groff -T$device warns of en/tarvek.1.gz: $warnings"
done
warnings=$(zcat "$pages/pl/tarvek.1.gz" | preconv -e UTF-8 | groff -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "groff -Tutf8 warns of pl/tarvek.1.gz: $warnings"
echo "PASSED"
