// `gridhold-tool items ...`: lists and edits the item catalogue asset through the catalogue's own
// editing operations, and saves it back in its stable two-space form.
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

// Reads a catalogue file; none (with a message on err) when it cannot be read or is no catalogue.
std::optional<ItemsCollection> ReadCatalogueFile(const std::string& path, std::ostream& err);
// The exact text the tool saves: two-space indented JSON and a final newline.
std::string CatalogueText(const ItemsCollection& collection);

}  // namespace gridhold::tool
