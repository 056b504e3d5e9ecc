#!/usr/bin/env bash
# Records which of the game's functions run from its start to the main menu,
# for app/startup-order.txt: the build puts those functions side by side, so
# that a start reads in (and keeps mapped) far less of the program.
#
#   tools/startorder/record.sh [BUILD_DIR]    (default: build)
#
# Needs valgrind. Runs the windowed game on SDL's offscreen driver under
# callgrind for a while past the main menu, with a data folder of its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
game=$build/app/tailwag
[ -x "$game" ] || { echo "no $game: build the game first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A later start of a player who has seen the help comic: it goes to the main
# menu, with the font cache made by the start before.
mkdir -p "$work/data"
printf '{"IsHelpPlayed":1}\n' > "$work/data/prefs.json"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache"
"$game" --data-dir "$work/data" --quit-after 6 >/dev/null 2>&1
valgrind --tool=callgrind --callgrind-out-file="$work/out" --demangle=no --dump-instr=no \
  "$game" --data-dir "$work/data" --quit-after 12 >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
grep -q "MainSceneController" "$work/out" || { echo "the run did not reach the main menu" >&2; exit 1; }
{
  echo "# The game's functions that run from its start to the main menu (mangled), made by"
  echo "# tools/startorder/record.sh. A name that no longer exists is passed over."
  # callgrind names an object or a function in full the first time, by number after.
  awk '
    function name(line,   m) { sub(/^[a-z]+=\([0-9]+\) ?/, "", line); return line }
    function id(line) { match(line, /\([0-9]+\)/); return substr(line, RSTART, RLENGTH) }
    /^(ob|cob)=/ { i = id($0); n = name($0); if (n != "") obs[i] = n; if ($0 ~ /^ob=/) ob = obs[i]; next }
    /^(fn|cfn)=/ { i = id($0); n = name($0); if (n != "") fns[i] = n
                   if ($0 ~ /^fn=/ && ob ~ /\/app\/tailwag$/) seen[fns[i]] = 1; next }
    END {
      for (f in seen) {
        sub(/\047[0-9]+$/, "", f)           # callgrind marks recursion with a quote and a count
        if (f ~ /^(0x|\()/ || f ~ / /) continue
        out[f] = 1
        # Complete and base constructors and destructors share one body, under either name.
        split("C1 C2 D1 D2", from, " "); split("C2 C1 D2 D1", to, " ")
        for (k = 1; k <= 4; ++k)
          for (s = f; (p = index(s, from[k])) > 0; s = substr(s, p + 2))
            out[substr(f, 1, length(f) - length(s) + p - 1) to[k] substr(s, p + 2)] = 1
      }
      for (f in out) print f
    }' "$work/out" | LC_ALL=C sort
} > "$work/order"
count=$(grep -vc '^#' "$work/order" || true)
# A start runs a few thousand of them: far fewer means the run went wrong.
[ "$count" -ge 1000 ] || { echo "only $count functions recorded: app/startup-order.txt left as it was" >&2; exit 1; }
cp "$work/order" app/startup-order.txt
echo "app/startup-order.txt: $count functions"
