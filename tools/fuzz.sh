#!/usr/bin/env bash
# Runs one fuzz target (or all of them) for SECONDS each: tools/fuzz.sh TARGET|all SECONDS
# Targets: BaseFile EnemyBase ItemCatalogue SpriteCatalogue Settings InputScript Font RaidRecord DropPlan.
# Builds the fuzz targets of the sanitizer tree (the asan preset) when needed; `all` runs as many
# targets at once as the machine has cores (JOBS=N to choose). New inputs that reach new code
# collect in build-asan/corpus/TARGET (each run first replays every seed and corpus input once, so a
# short run is a regression run of all the kept cases); a crash leaves its input in
# build-asan/findings/TARGET and the script fails. Replay one with: build-asan/bin/TARGETFuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(BaseFile EnemyBase ItemCatalogue SpriteCatalogue Settings InputScript Font RaidRecord DropPlan)
usage() { echo "usage: tools/fuzz.sh TARGET|all SECONDS   (targets: ${targets[*]})" >&2; exit 2; }
[ $# -eq 2 ] || usage
[[ $2 =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || usage
if [ "$1" = all ]; then chosen=("${targets[@]}"); else chosen=("$1"); fi
for t in "${chosen[@]}"; do [[ " ${targets[*]} " == *" $t "* ]] || usage; done
seconds=$2
jobs=${JOBS:-$(nproc)}

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --preset asan >/dev/null
cmake --build --preset fuzz
tree=build-asan

# The real files each target reads, besides the hand-made cases in fuzz/corpus/TARGET.
seeds_of() {
  case $1 in
    BaseFile|EnemyBase) echo assets/catalogue/EnemyScenes ;;
    RaidRecord) echo tests/data/replays ;;
    ItemCatalogue) echo assets/catalogue/ItemsCollection.json ;;
    SpriteCatalogue) echo $tree/assets/SpriteCollection.json ;;
    Font) echo $tree/assets/fonts/GameFont.ttf ;;
    *) ;;
  esac
}

# deep_seed TARGET BYTES: a raid record whose taps, or a drop plan that, nest as deep as BYTES allow,
# far beyond the readers' depth limit (too large a file to keep in fuzz/corpus).
deep_seed() {
  local depth=$(( ($2 - 128) / 2 ))
  if [ "$1" = RaidRecord ]; then printf '{"formatVersion":1,"enemyBase":{"id":0,"hash":"0"},"seed":1,"fixedDt":0.0166,"frames":60,"taps":'; fi
  head -c "$depth" /dev/zero | tr '\0' '['
  head -c "$depth" /dev/zero | tr '\0' ']'
  if [ "$1" = RaidRecord ]; then printf '}'; fi
}

fuzz() {  # fuzz TARGET: one run, its log in build-asan/TARGET.fuzz.log
  local t=$1 corpus=$tree/corpus/$1 findings=$tree/findings/$1 seeds=$tree/seeds/$1 max_len dict
  mkdir -p "$corpus" "$findings" "$seeds"
  cp -f fuzz/corpus/$t/* "$seeds"/
  for s in $(seeds_of "$t"); do if [ -d "$s" ]; then cp -f "$s"/* "$seeds"/; else cp -f "$s" "$seeds"/; fi; done
  case $t in
    Font) max_len=1048576 dict=() ;;
    InputScript) max_len=65536 dict=(-dict=fuzz/script.dict) ;;
    ItemCatalogue|SpriteCatalogue) max_len=262144 dict=(-dict=fuzz/json.dict) ;;
    *) max_len=65536 dict=(-dict=fuzz/json.dict) ;;
  esac
  case $t in
    RaidRecord|DropPlan) deep_seed "$t" "$max_len" >"$seeds/nested_as_deep_as_an_input_may_be.json" ;;
  esac
  $tree/bin/${t}Fuzz "$corpus" "$seeds" "${dict[@]}" -max_total_time="$seconds" -max_len=$max_len \
    -timeout=20 -rss_limit_mb=3072 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$findings/" \
    2>$tree/$t.fuzz.log
}

report() {  # report TARGET STATUS
  local t=$1 log=$tree/$1.fuzz.log
  if [ "$2" -ne 0 ]; then
    grep -E "ERROR|runtime error|fuzz property|Test unit written" "$log" | head -n 8 >&2 || true
    echo "!! $t found a fault: see $log and $tree/findings/$t" >&2
  fi
  echo "== $t, ${seconds}s: $(grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$log" | tr '\n' ' ')"
}

echo "== fuzzing ${chosen[*]} for ${seconds}s each, $jobs at a time"
failed=0 running=()
finish_one() {  # waits for the oldest run and reports it
  local t=${running[0]} status=0
  wait "${pids[0]}" || status=$?
  report "$t" "$status"
  [ "$status" -eq 0 ] || failed=1
  running=("${running[@]:1}") pids=("${pids[@]:1}")
}
pids=()
for t in "${chosen[@]}"; do
  [ "${#running[@]}" -lt "$jobs" ] || finish_one
  fuzz "$t" &
  running+=("$t") pids+=($!)
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done
exit $failed
