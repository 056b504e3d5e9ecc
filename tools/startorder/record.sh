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
# The game's own functions (callgrind does not always tell which object ran a
# function, so its names are matched against the game's symbols).
nm --defined-only "$game" | awk '$2 ~ /^[tTwW]$/ { print "sym", $3 }' > "$work/symbols"
{
  echo "# The game's functions that run from its start to the main menu (mangled), made by"
  echo "# tools/startorder/record.sh. A name that no longer exists is passed over."
  # callgrind names a function in full the first time, by number after.
  awk '
    $1 == "sym" { game[$2] = 1; next }
    /^(fn|cfn)=\([0-9]+\) / { n = $0; sub(/^[a-z]+=\([0-9]+\) /, "", n)
                               sub(/\047[0-9]+$/, "", n)   # callgrind marks recursion with a quote and a count
                               if (n in game) seen[n] = 1 }
    END {
      for (f in seen) {
        out[f] = 1
        # Complete and base constructors and destructors share one body, under either name.
        split("C1 C2 D1 D2", from, " "); split("C2 C1 D2 D1", to, " ")
        for (k = 1; k <= 4; ++k)
          for (s = f; (p = index(s, from[k])) > 0; s = substr(s, p + 2))
            out[substr(f, 1, length(f) - length(s) + p - 1) to[k] substr(s, p + 2)] = 1
      }
      for (f in out) print f
    }' "$work/symbols" "$work/out" | LC_ALL=C sort
} > "$work/order"
count=$(grep -vc '^#' "$work/order" || true)
# A start runs a few thousand of them: far fewer means the run went wrong.
[ "$count" -ge 1000 ] || { echo "only $count functions recorded: app/startup-order.txt left as it was" >&2; exit 1; }
cp "$work/order" app/startup-order.txt
echo "app/startup-order.txt: $count functions"
