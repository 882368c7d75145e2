#!/usr/bin/env bash
# Every base of the progression's ladder (shipped enemy bases 10 to 29) is won by at least one of
# the drop plans that measured it: the three built-in plans and the trained armies' plans, one
# simulated raid each, tried until one wins. A base that nothing wins fails, naming it.
set -euo pipefail
build=$2
tool=$build/bin/gridhold-tool
plans=$(cd "$(dirname "$0")/../../tools/enemybases/plans" && pwd)
for base in $(seq 10 29); do
  won=""
  for plan in corner army20 spread line army14 army10 army6; do
    [ -f "$plans/$plan.json" ] && plan=$plans/$plan.json
    rate=$("$tool" simulate --base "$base" --plan "$plan" --runs 1 --threads 1 --limit 240 --json |
           python3 -c "import json, sys; print(json.load(sys.stdin)['summary']['winRate'])")
    if [ "$rate" != "0.0" ]; then won=$(basename "$plan" .json); break; fi
  done
  [ -n "$won" ] || { echo "no plan wins the ladder base $base"; exit 1; }
  echo "base $base won by $won"
done
