// What the player pays and gets back, as the rules in force say: a purchase is refused with the
// rules' reason (nothing bought), paid once it is placed and saved; a removal refunds what the
// rules give back.
#include "catalogue/Items.h"
#include "engine/Log.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/RefusalWindowScript.h"
#include "ui/UIManager.h"
#include "ui/WindowTemplates.h"

namespace gridhold {

// Reuses the refusal window while it is still open, so a second refusal changes its message
// instead of stacking another window. One already marked for destruction counts as gone and is
// replaced; without a UI manager the reason only reaches the log.
void SceneManager::ShowRefusal(const std::string& reason) {
    engine::Log::Info(reason);
    RefusalWindowScript* notice = _refusal.get();
    if (!notice || notice->gameObject().destroyRequested()) {
        UIManager* ui = UIManager::instance.get();
        notice = dynamic_cast<RefusalWindowScript*>(ui ? ui->ShowWindow(WindowTemplates::RefusalWindow()) : nullptr);
        _refusal = notice;
    }
    if (notice) notice->SetMessage(reason);
}

// A free price passes before its resource name is looked at. Any name other than gold or elixir is
// measured against the diamonds, and holding exactly the price is enough.
bool SceneManager::CanPay(const Price& price) const {
    if (price.free()) return true;
    const Amounts held = amountsHeld();
    const int have = price.resource == "gold" ? held.gold : price.resource == "elixir" ? held.elixir : held.diamonds;
    return have >= price.amount;
}

// An empty result means the purchase may go ahead. The rules' own objection is asked for first, so
// it wins over a lack of resources.
std::string SceneManager::PurchaseRefusal(const ItemsCollection::ItemData& kind) const {
    const Rules& rules = RulesInForce::Get();
    std::string why = rules.WhyNotForSale(kind, VillageNow());
    if (!why.empty()) return why;
    const Price price = rules.PurchasePrice(kind);
    return CanPay(price) ? std::string() : price.notEnoughText();
}

BaseItemScript* SceneManager::BuyItem(int itemId, std::optional<std::pair<int, int>> cell) {
    const ItemsCollection::ItemData* kind = Items::GetItem(itemId);
    if (!kind) {
        engine::Log::Error("Cannot buy item id " + std::to_string(itemId) + ": it is not in the catalogue");
        return nullptr;
    }
    if (const std::string why = PurchaseRefusal(*kind); !why.empty()) {
        ShowRefusal(why);
        return nullptr;
    }
    BaseItemScript* item = cell ? AddItem(itemId, -1, cell->first, cell->second, false, true) : AddItem(itemId, false, true);
    // Payment comes after this check, so a placement that fails costs nothing.
    if (!item) return nullptr;
    const Price price = RulesInForce::Get().PurchasePrice(*kind);
    if (!price.free()) ConsumeResource(price.resource, price.amount);
    if (DataBaseManager* database = DataBaseManager::instance.get()) database->UpdateItemData(*item);
    UpdateCapacities();
    return item;
}

void SceneManager::SellItem(BaseItemScript* item) {
    if (!item || !item->itemData) return;
    // Worked out before the removal, while the item's kind and level can still be read.
    const Price refund = RulesInForce::Get().RemovalRefund(*item->itemData, item->level);
    if (DataBaseManager* database = DataBaseManager::instance.get()) database->RemoveItem(*item);
    RemoveItem(item);
    UpdateCapacities();
    // Credited after the capacities are recounted, so a gold or elixir refund is clamped to the
    // limits left after the removal.
    if (!refund.free()) CollectResource(refund.resource, refund.amount);
}

}  // namespace gridhold
