#!/usr/bin/env bash
# A raid recorded by the game and kept with the tests (twenty troops east of shipped enemy base 0, to
# its victory) plays again headless with every state hash matching: the game's rules, paths, hits and
# deaths are those of the recording, frame by frame. A change that alters how a raid plays shows here;
# one that means to (new combat numbers, another base 0) records the raid again: play it in the game
# and copy the newest file of the data folder's replays/ over tests/data/replays/victory_base0.json.
set -euo pipefail
tool=$2/bin/gridhold-tool
record=$(dirname "$0")/../data/replays/victory_base0.json
out=$("$tool" replay "$record")
echo "$out"
grep -q "^result: Victory$" <<<"$out"
grep -q "^frames: 4317 " <<<"$out"
grep -q "^state hashes: all 73 matched$" <<<"$out"
