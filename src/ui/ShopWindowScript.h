// The shop window. For now a panel with its title and a close control; the categories and the
// purchase come with the shop.
#pragma once

#include "ui/WindowScript.h"

namespace gridhold {

class ShopWindowScript : public WindowScript {};

}  // namespace gridhold
