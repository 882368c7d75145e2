// `gridhold-tool items ...`: lists and edits the item catalogue asset through the catalogue's own
// editing operations, and saves it back in its stable two-space form, keys it does not know kept,
// the previous file kept as CATALOGUE.bak.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Tool.h"
#include "catalogue/ItemsCollection.h"

namespace gridhold::tool {

inline constexpr const char* kDefaultCataloguePath = "assets/catalogue/ItemsCollection.json";

std::string ItemsUsage();
int RunItems(std::vector<std::string> args, ToolIo& io);

// Reads a catalogue file as the game does; none (with a message on err) when it cannot be read or
// is no catalogue (a repeated key or a number out of range among the reasons).
std::optional<ItemsCollection> ReadCatalogueFile(const std::string& path, std::ostream& err);
// The exact text the tool saves: two-space indented JSON and a final newline.
std::string CatalogueText(const ItemsCollection& collection);

}  // namespace gridhold::tool
