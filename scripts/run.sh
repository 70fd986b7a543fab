#!/usr/bin/env bash
# Installs what is missing, builds the program and the files it ships (not
# the tests or benchmarks: scripts/test.sh builds those), and starts it. The
# program runs in the folder the script was started in, so a document named
# on the command line by a relative name ("klasa 2b.sqtvk") is found from there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$root" && scripts/deps.sh && scripts/build.sh tarvek)
exec "$root/build/program/tarvek" "$@"
