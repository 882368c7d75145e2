// The item registry: the definitions of the loaded item catalogue, looked up by item id.
// Filled once at start-up; the definitions live as long as the loaded catalogue.
#pragma once

#include "catalogue/ItemsCollection.h"

namespace gridhold::Items {

// Replaces the registry with the definitions of the "ItemsCollection" resource. Definitions handed
// out by an earlier load are gone afterwards.
void LoadItems();
// Starts reading and checking the catalogue on a thread of its own, for the next LoadItems (a
// start-up's, while the window is made); that load then takes it instead of reading it again.
void ReadAhead();
// The definition with that id, or none.
const ItemsCollection::ItemData* GetItem(int itemId);

}  // namespace gridhold::Items
