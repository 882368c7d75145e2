// The progression rules: the village half — prices from the catalogue paid at placement, half
// refunded on removal, levels 1 to 5 with rising prices and a builder at work, the town centre
// capping levels and counts, capacities from the town centre and the storages, amounts kept
// across starts. The raid half answers as the sandbox does until it is built.
#pragma once

#include "rules/SandboxRules.h"

namespace gridhold {

class ProgressionRules : public SandboxRules {
public:
    RulesKind kind() const override { return RulesKind::Progression; }
};

}  // namespace gridhold
