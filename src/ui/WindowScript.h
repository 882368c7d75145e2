// The base of every window component: a window closes by destroying its own object (and its
// children with it). Only the item options window closes differently.
#pragma once

#include "engine/Component.h"

namespace gridhold {

class WindowScript : public engine::Component {
public:
    virtual void Close();
};

}  // namespace gridhold
