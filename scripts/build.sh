#!/usr/bin/env bash
# Configures and builds everything into build/ (the program lands in build/program);
# targets named as arguments (e.g. tarvek: the program and every file it
# ships) are built instead of everything.
# With TARVEK_SANITIZE=1 in the environment it builds the guarded variant
# (AddressSanitizer and UndefinedBehaviorSanitizer) into build-sanitize/ instead,
# with TARVEK_SANITIZE=thread the threads' build (ThreadSanitizer, only the
# suites that open, save and list documents) into build-tsan/, with
# TARVEK_COMPILER=clang the clang build into build-clang/ (build-dir.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-dir.sh
# Ninja compiles a source as soon as what it includes is there (make waits
# for every library a target links before it compiles any of its sources).
# A build folder another generator made is configured anew.
if [ -f "$TARVEK_BUILD_DIR/CMakeCache.txt" ] &&
   ! grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$TARVEK_BUILD_DIR/CMakeCache.txt"; then
  rm -rf "$TARVEK_BUILD_DIR/CMakeCache.txt" "$TARVEK_BUILD_DIR/CMakeFiles"
fi
cmake -S . -B "$TARVEK_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${TARVEK_CMAKE_OPTIONS[@]}" >/dev/null
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$TARVEK_BUILD_DIR" -j"$(nproc)" "${targets[@]}"
