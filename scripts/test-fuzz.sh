#!/usr/bin/env bash
# Builds the fuzzers of fuzz/ with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) in build-fuzz and runs each for a fixed time from its seeds in
# fuzz/corpus/<name>/. A crash, a leak or a sanitizer report fails the run; its
# reproducer is kept in build-fuzz/crashes/<fuzzer>/, named at the end. What a run
# finds besides the seeds goes to build-fuzz/found/<fuzzer>/, never into the repo.
#   scripts/test-fuzz.sh [SECONDS]   (20 unless given)
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
budget="${1:-20}"

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_FUZZ=ON \
  -DZENTROVA_REAL_PLATFORM=OFF -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzzers -j"$(nproc)" || exit 1

export LSAN_OPTIONS="suppressions=$top/fuzz/lsan-suppressions.txt:print_suppressions=0"
status=0
failed=()
for fuzzer in "$build"/fuzz/*_fuzzer; do
  name="$(basename "$fuzzer")"
  crashes="$build/crashes/$name"
  found="$build/found/$name"
  mkdir -p "$crashes" "$found"
  echo "== $name for ${budget} s"
  if ! "$fuzzer" "$found" "$top/fuzz/corpus/${name%_fuzzer}" -max_total_time="$budget" -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix="$crashes/" -print_final_stats=1 >"$build/$name.log" 2>&1; then
    status=1
    failed+=("$name")
  fi
  tail -n 12 "$build/$name.log"
done

if ((status)); then
  echo "FAIL: ${failed[*]}; reproducers (run the fuzzer on one to see it again):"
  find "$build/crashes" -type f
fi
exit "$status"
