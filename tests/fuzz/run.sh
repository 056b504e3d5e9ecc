#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each, all at once, on their seeds and on
# what earlier runs kept. Fails when a target crashes, printing its report and
# the input that did it.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
# BUILD_DIR is a build made with -DTAILWAG_FUZZ=ON (target tailwag_fuzz).
# A mended crash gets a unit test made from its input, and the input goes to
# tests/fuzz/regressions/<target>/, which every run reads as seeds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS] [TARGET...]}" && pwd)
seconds=${2:-40}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(package tables strings prefs scenario_parse scenario_run scenario_level scene)

seeds_of() {
  case $1 in
    package) echo "$build/tests/fuzz/seeds/package $here/seeds/package" ;;
    tables) echo "$here/seeds/tables" ;;
    strings) echo "$src/assets/text $src/tests/data/shell/text" ;;
    prefs) echo "$here/seeds/prefs" ;;
    scenario_parse) echo "$src/tests/scenarios $src/docs/screenshots" ;;
    scenario_run) echo "$src/tests/scenarios/shell $src/tests/scenarios/levels $src/docs/screenshots" ;;
    scenario_level) echo "$src/tests/scenarios/levels" ;;
    scene) echo "$src/assets/scenes" ;;
    *) return 1 ;;
  esac
}
dict_of() {
  case $1 in scenario_*) echo "$here/scenario.dict" ;; *) echo "$here/$1.dict" ;; esac
}

pids=()
for t in "${targets[@]}"; do
  bin=$build/tests/fuzz/fuzz_$t
  seeds=$(seeds_of "$t") || { echo "run.sh: no target '$t'" >&2; exit 2; }
  [ -x "$bin" ] || { echo "run.sh: $bin is not built" >&2; exit 2; }
  work=$build/fuzz-work/$t
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*
  mkdir -p "$work/corpus"
  regressions=()
  [ -d "$here/regressions/$t" ] && regressions=("$here/regressions/$t")
  # shellcheck disable=SC2086 # the seed folders are a word list
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -close_fd_mask=1 \
    -print_final_stats=1 -dict="$(dict_of "$t")" -artifact_prefix="$work/" \
    "$work/corpus" $seeds "${regressions[@]}" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
passed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  work=$build/fuzz-work/$t
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, no crash"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz_$t: FAILED; its report:"
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|RELOAD)' "$work/log" | tail -n 80
    for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$f" ] || continue
      echo "--- reproducer $f ($(stat -c %s "$f") bytes), base64:"
      base64 -w 100 "$f" | head -n 200
      echo "--- rerun it: $build/tests/fuzz/fuzz_$t $f"
    done
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
