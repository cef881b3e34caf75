#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets: tests/fuzz/make_corpus.sh BUILD SEEDS
#
# BUILD is a fuzz build (GYRO_FUZZ); SEEDS the folder to fill, one folder per target (outside
# the source tree; it is emptied first). The seeds are what the programs' own writers make
# (fuzz_seeds: tables, swap files, saved plots, screen files, key scripts), the demo's files
# and the help files as they are, and the real tables of ../shared/data/dbf beside the
# project when that folder exists (read where they lie, never copied into the project).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
build=$1
seeds=$2

rm -rf "$seeds"
mkdir -p "$seeds"
"$build/bin/fuzz_seeds" "$seeds" "$project"

add() {   # add TARGET FILE...: copies of the files as seeds of the target
  local target=$1
  shift
  mkdir -p "$seeds/$target"
  for file in "$@"; do
    [ -f "$file" ] && cp "$file" "$seeds/$target/"
  done
  return 0
}

demo=$project/tools/demo
add configuration_fuzz "$demo/QV3.ini"
add pass_file_fuzz "$demo/pass.ace"
add missing_codes_fuzz "$demo/IRIS.mv"
add csv_table_fuzz "$demo/iris.csv"
add help_file_fuzz "$project"/tools/help/*
add items_fuzz "$demo/QV3.ini" "$demo/pass.ace"

shared=$project/../shared/data/dbf
if [ -d "$shared" ]; then
  add dbf_header_fuzz "$shared"/*.dbf "$shared"/*.DBF
else
  echo "make_corpus: no real tables in $shared; the seeds are the project's own" >&2
fi
