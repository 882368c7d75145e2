// The one place that decides which rule set a run plays: --rules for one run, else the player's
// stored choice; a scripted run (--policy-agreed) without --rules plays the sandbox. A first start
// (the consent not yet given) offers the choice on a panel once the consent is accepted; a player
// who gave the consent before the choice existed plays the sandbox they know (settings can switch).
#pragma once

#include <optional>

#include "rules/Rules.h"

namespace gridhold::RulesInForce {

inline constexpr const char* kSettingKey = "RULES";

// Decides at start, before the first scene; true when the player is still to choose.
bool ChooseAtStart(std::optional<RulesKind> commandLine, bool scriptedRun, bool firstStart);
// The rules in force.
const Rules& Get();
RulesKind kind();
// Puts a rule set in force and stores it as the player's choice.
void Choose(RulesKind kind);
// Whether the choice panel is still to be offered in this run.
bool choicePending();

}  // namespace gridhold::RulesInForce
