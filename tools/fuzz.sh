#!/usr/bin/env bash
# Runs one fuzz target (or all of them) for SECONDS each: tools/fuzz.sh TARGET|all SECONDS
# Targets: BaseFile EnemyBase ItemCatalogue SpriteCatalogue Settings InputScript Font RaidRecord DropPlan.
# Builds the fuzz preset (and the release assets the runs read) when needed. New inputs that reach
# new code collect in build-fuzz/corpus/TARGET; a crash leaves its input in build-fuzz/findings/TARGET
# and the script fails. Replay one with: build-fuzz/bin/TARGETFuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(BaseFile EnemyBase ItemCatalogue SpriteCatalogue Settings InputScript Font RaidRecord DropPlan)
usage() { echo "usage: tools/fuzz.sh TARGET|all SECONDS   (targets: ${targets[*]})" >&2; exit 2; }
[ $# -eq 2 ] || usage
[[ $2 =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || usage
if [ "$1" = all ]; then chosen=("${targets[@]}"); else chosen=("$1"); fi
for t in "${chosen[@]}"; do [[ " ${targets[*]} " == *" $t "* ]] || usage; done
seconds=$2

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if [ ! -f build/assets/SpriteCollection.json ] || [ ! -f build/assets/fonts/GameFont.ttf ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target gridhold
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz ${JOBS:+-j "$JOBS"}

# The real files each target reads, besides the hand-made cases in fuzz/corpus/TARGET.
seeds_of() {
  case $1 in
    BaseFile|EnemyBase) echo assets/catalogue/EnemyScenes ;;
    RaidRecord) echo tests/data/replays ;;
    ItemCatalogue) echo assets/catalogue/ItemsCollection.json ;;
    SpriteCatalogue) echo build/assets/SpriteCollection.json ;;
    Font) echo build/assets/fonts/GameFont.ttf ;;
    *) ;;
  esac
}

failed=0
for t in "${chosen[@]}"; do
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t seeds=build-fuzz/seeds/$t
  mkdir -p "$corpus" "$findings" "$seeds"
  cp -f fuzz/corpus/$t/* "$seeds"/
  for s in $(seeds_of "$t"); do if [ -d "$s" ]; then cp -f "$s"/* "$seeds"/; else cp -f "$s" "$seeds"/; fi; done
  case $t in
    Font) max_len=1048576 dict=() ;;
    InputScript) max_len=65536 dict=(-dict=fuzz/script.dict) ;;
    ItemCatalogue|SpriteCatalogue) max_len=262144 dict=(-dict=fuzz/json.dict) ;;
    *) max_len=65536 dict=(-dict=fuzz/json.dict) ;;
  esac
  echo "== fuzzing $t for ${seconds}s"
  if ! build-fuzz/bin/${t}Fuzz "$corpus" "$seeds" "${dict[@]}" -max_total_time="$seconds" -max_len=$max_len \
        -timeout=20 -rss_limit_mb=3072 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$findings/" \
        2>build-fuzz/$t.log; then
    failed=1
    grep -E "ERROR|runtime error|fuzz property|Test unit written" build-fuzz/$t.log | head -n 8 >&2 || true
    echo "!! $t found a fault: see build-fuzz/$t.log and $findings" >&2
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" build-fuzz/$t.log | tr '\n' ' '; echo
done
exit $failed
