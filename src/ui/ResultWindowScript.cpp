/*
 * Fills the result window from the outcome it is handed and from the raid the scene manager holds.
 * SetData is the way in: it writes the texts, lays out the stakes, settles whether the Replay
 * button shows and darkens the stars not earned. The button's visibility and its click both ask
 * RaidToWatch, so they go by the same choice of record.
 */
#include "ui/ResultWindowScript.h"

#include <string>

#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"

namespace gridhold {

void ResultWindowScript::SetData(bool victory, int swordManExpended, int archerExpended) {
    if (engine::Text* text = ResultText.get())
        text->text = victory ? "<color=#FFF800FF>Victory</color>" : "<color=#FF0000FF>Defeat</color>";
    if (engine::Text* swordMen = SwordManCounter.get()) swordMen->text = std::to_string(swordManExpended);
    if (engine::Text* archers = ArcherCounter.get()) archers->text = std::to_string(archerExpended);
    SceneManager* scene = SceneManager::instance.get();
    const SceneManager::RaidProgress progress = scene ? scene->raidProgress() : SceneManager::RaidProgress{};
    if (scene) {
        if (engine::Text* text = DestroyedText.get()) text->text = std::to_string(progress.destroyedPercent()) + "% destroyed";
        if (engine::Text* text = TimeText.get()) text->text = progress.timeText();
        ShowStakes(StakesLine(scene->_raidLoot, scene->_raidTrophies));
    }
    RefreshReplayButton();
    // Stars are only darkened here, not lit: with 1 star, i takes 1 and 2, so the centre and right
    // pictures turn black.
    const int stars = RulesInForce::Get().StarsShown(victory, progress.stars());
    engine::Image* images[] = {StarLeft.get(), StarCentre.get(), StarRight.get()};
    for (int i = stars; i < 3; ++i)
        if (images[i]) images[i]->color = {0, 0, 0, 1};
}

void ResultWindowScript::ShowStakes(const std::string& line) {
    // With a line the panel is 530 + 56 = 586 high and the troops' row goes to -262 - 56 = -318;
    // an empty line puts both back.
    const float row = line.empty() ? 0 : kStakesRowHeight;
    if (engine::Text* text = StakesText.get()) text->text = line;
    if (engine::RectTransform* panel = Panel.get()) panel->SetHeight(kPanelHeight + row);
    if (engine::RectTransform* troops = TroopsRow.get()) troops->anchoredPosition.y = kTroopsRowTop - row;
}

std::string ResultWindowScript::StakesLine(const Amounts& loot, int trophies) {
    std::string line;
    auto add = [&line](const std::string& part) { line += (line.empty() ? "" : "   ") + part; };
    if (loot.gold > 0) add("+" + std::to_string(loot.gold) + " gold");
    if (loot.elixir > 0) add("+" + std::to_string(loot.elixir) + " elixir");
    // A loss needs no sign added, as to_string writes the minus: 30 gives "+30 trophies" and -12
    // gives "-12 trophies".
    if (trophies != 0) add((trophies > 0 ? "+" : "") + std::to_string(trophies) + " trophies");
    return line;
}

std::shared_ptr<const RaidRecord> ResultWindowScript::RaidToWatch() const {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return nullptr;
    return scene->replaying() ? scene->_replay : scene->lastRaidRecord;
}

void ResultWindowScript::RefreshReplayButton() {
    if (engine::GameObject* replay = ReplayButton.get()) replay->SetActive(RaidToWatch() != nullptr);
}

void ResultWindowScript::OnClickReplayButton() {
    SceneManager* scene = SceneManager::instance.get();
    if (std::shared_ptr<const RaidRecord> raid = RaidToWatch(); scene && raid) scene->ReplayRaid(std::move(raid));
}

void ResultWindowScript::OnClickReturnHomeButton() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->EnterNormalMode();
}

}  // namespace gridhold
