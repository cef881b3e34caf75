#!/usr/bin/env bash
# The project's commands:
#   ./gyro.sh demo    build the programs, then start QV3GYRO on the demo table (an SDL window)
#   ./gyro.sh test    build, then run every test
#   ./gyro.sh bench   build (optimised), then run the benchmarks
#   ./gyro.sh build   build only
#   ./gyro.sh fuzz [SECONDS]   build the fuzz targets (clang, libFuzzer), run each SECONDS
# Missing Debian packages are installed first (as root, or through sudo).
# GYRO_BUILD_DIR picks the build folder (default build/), GYRO_BUILD_TYPE CMake's build type
# (default RelWithDebInfo); GYRO_SANITIZE=1 builds with AddressSanitizer and
# UndefinedBehaviorSanitizer; GYRO_JOBS sets how many compilers and tests run at once
# (default: every core), GYRO_FUZZ_JOBS how many fuzz targets ("all": every one).
# The fuzz build lives in build-fuzz/, its corpus outside the source tree
# (tests/fuzz/run_fuzz.sh tells where).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
jobs=${GYRO_JOBS:-$(nproc)}

packages=(build-essential cmake libsdl2-dev libpng-dev libgif-dev libexpat1-dev seabios googletest
          libgtest-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
  install_missing
  local dir=${GYRO_BUILD_DIR:-build}
  local type=${GYRO_BUILD_TYPE:-RelWithDebInfo}
  local extra=()
  if [ "${GYRO_SANITIZE:-0}" = 1 ]; then
    dir=${GYRO_BUILD_DIR:-build-sanitize}
    type=Debug
    extra+=(-DGYRO_SANITIZE=ON -DGYRO_BUILD_BENCH=OFF)
  fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" >/dev/null
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j"$jobs" "${targets[@]}"
  BUILD_DIR=$dir
}

# What the demo runs: the two programs, the print utility and help viewer they start, and
# the demo folder (its table made by csv2dbf) with the help texts. The test suites are left
# for `./gyro.sh test`, so that a first demo opens its window soon.
demo_targets=(QV3GYRO QV3PLOTS VXPRT vxhelp demo help_texts)

# The fuzz targets, with clang: a build folder of their own, only the libraries they need.
build_fuzz() {
  install_missing
  local dir=${GYRO_BUILD_DIR:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGYRO_FUZZ=ON \
    -DGYRO_BUILD_TESTS=OFF -DGYRO_BUILD_BENCH=OFF >/dev/null
  cmake --build "$dir" -j"$jobs" --target fuzz_targets
  BUILD_DIR=$dir
}

case "${1:-}" in
  build) build ;;
  fuzz)
    build_fuzz
    tests/fuzz/run_fuzz.sh "$BUILD_DIR" "${2:-180}"
    ;;
  test)
    build
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$jobs" --schedule-random
    ;;
  demo)
    build "${demo_targets[@]}"
    cd "$BUILD_DIR/demo"
    exec ../bin/QV3GYRO
    ;;
  bench)
    GYRO_BUILD_TYPE=Release GYRO_BUILD_DIR=${GYRO_BUILD_DIR:-build-release} build
    for b in "$BUILD_DIR"/bin/*_bench; do
      echo "== $(basename "$b")"
      "$b"
    done
    ;;
  *)
    sed -n '2,14p' "$0"
    exit 2
    ;;
esac
