#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs them all at once, each for a bounded time
# from its committed seed corpus. Fails on any crash, leak, undefined behaviour, broken
# property, or an input that hangs. Usage: fuzz/run.sh [seconds per target]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-fuzz"
seconds="${1:-${PB_FUZZ_SECONDS:-60}}"
source "$root/scripts/packages.sh"
"$root/scripts/deps.sh" "${PB_BUILD_PACKAGES[@]}" clang-14 libclang-rt-14-dev

cmake -S "$root" -B "$build" -G Ninja -DPB_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts="$build/artifacts"
mkdir -p "$artifacts"

targets=()
for source in "$here"/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

# A fixed seed (PB_FUZZ_SEED) makes a run start the same way every time, so a failure seen in
# CI can be reproduced; set another seed to explore elsewhere.
# An input that takes 30 s hangs: no input of 4 KiB takes a fraction of that, even on a slow
# machine under the sanitizers, so a slow machine fails nothing.
# The cores are shared out: each target runs as several worker processes when there are enough.
workers=$(($(nproc) / ${#targets[@]}))
parallel=()
if ((workers > 1)); then
  parallel=(-fork="$workers" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
fi

pids=()
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  # New inputs go to a scratch corpus beside the build; the committed seeds stay as they are.
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -f "$here/corpus/$name"/* "$corpus/"
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -max_len=4096 -seed="${PB_FUZZ_SEED:-20261222}" -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${parallel[@]}" \
    >"$build/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name="${targets[$i]%_fuzz}"
  if wait "${pids[$i]}"; then
    # One process prints its total at the end; with workers the last progress line has it.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p; s/^#\([0-9]*\): cov.*/\1/p' \
      "$build/$name.log" | tail -1)
    echo "fuzz $name: ${runs:-?} inputs, clean"
  else
    failed=1
    echo "fuzz $name: FAILED (log $build/$name.log, inputs in $artifacts)"
    grep -E 'ERROR|SUMMARY|property violated|runtime error' "$build/$name.log" | head -5 || true
  fi
done
exit "$failed"
