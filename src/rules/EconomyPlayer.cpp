/*
 * Plays a village second by second with a simple greedy player and records how quickly it grows.
 * Each second finishes due work, collects from producers, then spends while a builder is free,
 * preferring an affordable upgrade to a purchase. The rules see the village through a fresh View,
 * and prices, limits and offers come from them. Results go straight into the caller's EconomyRun,
 * which must outlive the player, and seconds must be played in rising order without gaps.
 */
#include "rules/EconomyPlayer.h"

#include <algorithm>
#include <map>

#include "common/GameModel.h"
#include "rules/ProgressionRules.h"

namespace gridhold {

namespace {
constexpr int kBuilderHutId = 3635;
constexpr int kGoldMineId = 3265;
constexpr int kCollectedAmount = 100;  // as a tap on a ready producer collects
// What the player buys, the kinds a village grows by (decorations and trees are not "useful").
constexpr int kUsefulKinds[] = {Rules::kTownCentreId, 3265, 4856, 9074, 2090, 8833, 2728, 1712, 4764, kBuilderHutId};

struct Building {
    const ItemsCollection::ItemData* kind = nullptr;
    int level = 1;
    // Later than the current second means a builder is at work on it, for a new building and an
    // upgrade alike.
    int readyAt = 0;      // built (or, upgrading, its level reached) at this second
    int lastCollect = 0;  // the producer's clock
    bool upgrading = false;
};

class Player {
public:
    Player(const ItemsCollection& catalogue, EconomyRun& run) : _run(run) {
        // Keeps pointers into the catalogue's list, so the catalogue must stay alive and unchanged
        // while the player exists.
        for (const ItemsCollection::ItemData& kind : catalogue.list) _kinds[kind.id] = &kind;
        if (_kinds.count(kBuilderHutId))
            for (int hut = 0; hut < 2; ++hut) _buildings.push_back({_kinds[kBuilderHutId], 1, 0, 0, false});
        const Amounts start = _rules.StartingAmounts();
        _gold = start.gold;
        _elixir = start.elixir;
    }

    void PlaySecond(int now) {
        _now = now;
        // Finishing first frees builders and raises levels, so that collecting and spending in the
        // same second already count them.
        FinishWork();
        Collect();
        while (FreeBuilders() > 0 && (Upgrade() || Buy())) Acted();
    }

private:
    VillageView View() const {
        VillageView village;
        village.townCentreKind = _kinds.count(Rules::kTownCentreId) ? _kinds.at(Rules::kTownCentreId) : nullptr;
        for (const Building& b : _buildings) village.buildings.push_back({b.kind, b.level, b.upgrading});
        village.freeBuilders = FreeBuilders();
        return village;
    }
    int FreeBuilders() const {
        const int huts = static_cast<int>(std::count_if(_buildings.begin(), _buildings.end(),
                                                        [](const Building& b) { return b.kind->id == kBuilderHutId; }));
        const int busy = static_cast<int>(std::count_if(_buildings.begin(), _buildings.end(),
                                                        [this](const Building& b) { return b.readyAt > _now; }));
        // A hut under construction counts once as a hut and once as busy, so it adds no builder
        // until it is ready.
        return huts - busy;
    }
    // Every resource other than "gold" is taken from the elixir.
    int& Held(const std::string& resource) { return resource == "gold" ? _gold : _elixir; }
    Capacities Capacity() const { return _rules.CapacitiesOf(View()); }

    void FinishWork() {
        for (Building& b : _buildings) {
            // A new building passes only in the exact second it is ready, so it is noted once. An
            // upgrade passes from its due second on and clears its flag.
            if (b.readyAt > _now || (!b.upgrading && b.readyAt != _now)) continue;
            if (b.upgrading) {
                b.upgrading = false;
                ++b.level;
                Note("first upgrade");
                if (b.kind->id == Rules::kTownCentreId) Note("town centre level " + std::to_string(b.level));
            } else if (b.kind->id == kGoldMineId) {
                Note("first gold mine");
            }
        }
    }

    void Collect() {
        const Capacities capacity = Capacity();
        for (Building& b : _buildings) {
            const float rate = b.kind->MainFigure() == ItemsCollection::ItemData::Figure::ProductionRate
                                   ? b.kind->FiguresAt(b.level).figure * GameModel::TimeMultiplier
                                   : 0;
            // The rate is per hour and at least one whole unit must have gathered: at 1200 an hour
            // that takes 3 seconds. A building under work is skipped.
            if (rate <= 0 || b.readyAt > _now || rate * static_cast<float>(_now - b.lastCollect) / 3600 < 1) continue;
            int& held = Held(b.kind->configuration.product);
            const int most = b.kind->configuration.product == "gold" ? capacity.gold : capacity.elixir;
            if (held >= most) continue;  // a full storage: the player waits
            held = std::min(held + kCollectedAmount, most);
            b.lastCollect = _now;
            Count(_run.collectionsPerMinute);
        }
    }

    bool Buy() {
        const VillageView village = View();
        const ItemsCollection::ItemData* cheapest = nullptr;
        for (int id : kUsefulKinds) {
            const ItemsCollection::ItemData* kind = _kinds.count(id) ? _kinds.at(id) : nullptr;
            if (!kind || !_rules.WhyNotForSale(*kind, village).empty()) continue;
            const Price price = _rules.PurchasePrice(*kind);
            if (!price.free() && Held(price.resource) < price.amount) continue;
            // Strictly less, so on equal prices the kind listed earlier in kUsefulKinds wins. Gold
            // and elixir amounts are compared as plain numbers.
            if (!cheapest || price.amount < _rules.PurchasePrice(*cheapest).amount) cheapest = kind;
        }
        if (!cheapest) return false;
        const Price price = _rules.PurchasePrice(*cheapest);
        if (!price.free()) Held(price.resource) -= price.amount;
        const int built = _now + static_cast<int>(_rules.BuildSeconds(*cheapest));
        // Ready no sooner than the next second: FinishWork has already run for this one and would
        // miss it. It also keeps a builder busy, which ends the spending loop. The producer's
        // clock starts at the build time itself.
        _buildings.push_back({cheapest, 1, std::max(built, _now + 1), built, false});
        return true;
    }

    bool Upgrade() {
        const VillageView village = View();
        Building* cheapest = nullptr;
        int cheapestPrice = 0;
        for (Building& b : _buildings) {
            if (b.readyAt > _now) continue;
            const UpgradeOffer offer = _rules.NextLevel(*b.kind, b.level, village, {_gold, _elixir, 0});
            if (!offer.possible || (cheapest && offer.price.amount >= cheapestPrice)) continue;
            cheapest = &b;
            cheapestPrice = offer.price.amount;
        }
        if (!cheapest) return false;
        // Asked again for the chosen building; village and the amounts held have not changed since
        // the search, so the offer is the same.
        const UpgradeOffer offer = _rules.NextLevel(*cheapest->kind, cheapest->level, village, {_gold, _elixir, 0});
        Held(offer.price.resource) -= offer.price.amount;
        cheapest->upgrading = true;
        // At least one second, so that even an instant upgrade occupies its builder and is
        // completed by the next FinishWork.
        cheapest->readyAt = _now + std::max(1, static_cast<int>(offer.seconds));
        return true;
    }

    void Count(std::vector<int>& perMinute) const {
        const auto minute = static_cast<std::size_t>(_now / 60);
        // Skipped minutes are filled with zeros: a first event at second 125 belongs to minute 2
        // and makes three entries.
        if (perMinute.size() <= minute) perMinute.resize(minute + 1, 0);
        ++perMinute[minute];
    }

    void Acted() {
        Count(_run.actionsPerMinute);
        // The first wait is measured from second 0; further actions within one second add a wait
        // of 0.
        _run.longestWait = std::max(_run.longestWait, _now - _lastAction);
        _lastAction = _now;
    }

    void Note(const std::string& milestone) {
        // Only the first time is kept, and a name the run does not list, such as a town centre
        // level 4, is ignored.
        for (EconomyRun::Milestone& m : _run.milestones)
            if (m.name == milestone && !m.second) m.second = _now;
    }

    const ProgressionRules _rules;
    EconomyRun& _run;
    std::map<int, const ItemsCollection::ItemData*> _kinds;
    std::vector<Building> _buildings;
    int _gold = 0, _elixir = 0, _now = 0, _lastAction = 0;
};
}  // namespace

// None means either that the milestone was not reached or that the run does not list it.
std::optional<int> EconomyRun::SecondOf(const std::string& milestone) const {
    for (const Milestone& m : milestones)
        if (m.name == milestone) return m.second;
    return std::nullopt;
}

EconomyRun PlayEconomy(const ItemsCollection& catalogue, int seconds) {
    EconomyRun run;
    for (const char* name : {"first gold mine", "first upgrade", "town centre level 2", "town centre level 3"})
        run.milestones.push_back({name, std::nullopt});
    Player player(catalogue, run);
    for (int now = 0; now <= seconds; ++now) player.PlaySecond(now);
    // Leaves whole minutes only. After 150 seconds there are two entries: the half minute at the
    // end is cut off, and quiet minutes are filled with 0.
    run.actionsPerMinute.resize(static_cast<std::size_t>(seconds / 60), 0);
    run.collectionsPerMinute.resize(static_cast<std::size_t>(seconds / 60), 0);
    return run;
}

}  // namespace gridhold
