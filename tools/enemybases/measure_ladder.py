#!/usr/bin/env python3
# Measures the progression's ladder (shipped enemy bases 10 to 29) with the battle simulator under
# the three built-in drop plans and the trained armies' plans, and prints the README's table:
#   python3 tools/enemybases/measure_ladder.py build/bin/gridhold-tool [RUNS] [--write-order]
# With --write-order it also rewrites ladder_order.json so that make_bases.py writes the bases
# ordered by the plans that win them (most first), ties as they stand; then run make_bases.py,
# build, and measure again for the table.
import json, os, subprocess, sys

args = [a for a in sys.argv[1:] if a != "--write-order"]
tool = args[0]
runs = args[1] if len(args) > 1 else "4"
here = os.path.dirname(os.path.abspath(__file__))
assets = os.path.join(os.path.dirname(tool), "..", "assets", "EnemyScenes")
plans = ["spread", "corner", "line"] + [os.path.join(here, "plans", f"army{n}.json") for n in (6, 10, 14, 20)]
names = ["spread", "corner", "line", "army 6", "army 10", "army 14", "army 20"]

def win_rate(base, plan):
    out = subprocess.run([tool, "simulate", "--base", str(base), "--plan", plan, "--runs", runs, "--threads", "3",
                          "--limit", "240", "--json"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)["summary"]["winRate"]

def loot(base):
    doc = json.load(open(os.path.join(assets, f"dbEnemy{base}.json")))
    items = doc["sceneData"]["items"]
    return (sum(i.get("loot", {}).get("gold", 0) for i in items), sum(i.get("loot", {}).get("elixir", 0) for i in items))

wins = []
print("| base | step | buildings (no walls or trees) | " + " | ".join(names) + " | loot gold | loot elixir |")
print("|---|---|---|" + "---|" * len(names) + "---|---|")
order_file = os.path.join(here, "ladder_order.json")
order = json.load(open(order_file)) if os.path.exists(order_file) else list(range(20))
for n, step in enumerate(order):
    base = 10 + n
    doc = json.load(open(os.path.join(assets, f"dbEnemy{base}.json")))
    buildings = sum(1 for i in doc["sceneData"]["items"] if i["itemId"] not in (7666, 2949, 1251, 5341))
    rates = [win_rate(base, plan) for plan in plans]
    wins.append(sum(r > 0 for r in rates))
    gold, elixir = loot(base)
    print(f"| {base} | {step} | {buildings} | " + " | ".join(f"{round(100 * r)} %" for r in rates) +
          f" | {gold} | {elixir} |", flush=True)
if "--write-order" in sys.argv:
    ranked = sorted(range(len(order)), key=lambda n: (-wins[n], n))
    open(order_file, "w").write(json.dumps([order[n] for n in ranked]) + "\n")
