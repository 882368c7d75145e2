/*
 * Holds the one pointer to the rule set being played, and the flag for a choice still to be made.
 * ChooseAtStart sets both, and Choose later switches the rules, clears the flag and stores the
 * name.
 */
#include "rules/RulesInForce.h"

#include "engine/Settings.h"
#include "rules/ProgressionRules.h"
#include "rules/SandboxRules.h"

namespace gridhold::RulesInForce {

namespace {
const SandboxRules kSandbox;
const ProgressionRules kProgression;
// Set from the beginning, so Get has an answer even before ChooseAtStart runs.
const Rules* inForce = &kSandbox;
bool pending = false;

void Use(RulesKind kind) { inForce = kind == RulesKind::Progression ? static_cast<const Rules*>(&kProgression) : &kSandbox; }
}  // namespace

bool ChooseAtStart(std::optional<RulesKind> commandLine, bool scriptedRun, bool firstStart) {
    pending = false;
    if (commandLine) {
        Use(*commandLine);
        return false;
    }
    if (scriptedRun) {
        Use(RulesKind::Sandbox);
        return false;
    }
    // A missing or unrecognised setting both read as no stored choice: the sandbox plays, and only
    // a first start asks.
    const std::optional<RulesKind> stored = ParseRulesKind(engine::Settings::GetString(kSettingKey));
    Use(stored.value_or(RulesKind::Sandbox));
    pending = !stored && firstStart;
    return pending;
}

const Rules& Get() { return *inForce; }
RulesKind kind() { return inForce->kind(); }

void Choose(RulesKind kind) {
    Use(kind);
    pending = false;
    engine::Settings::SetString(kSettingKey, NameOf(kind));
}

bool choicePending() { return pending; }

}  // namespace gridhold::RulesInForce
