// The painters of every Gridhold UI picture, looked up by the picture's name in the atlas.
// A painter fills a canvas of the size the picture list gives it.
#pragma once

#include "Canvas.h"

#include <functional>
#include <map>
#include <string>

namespace uiart {

using Painter = std::function<void(Canvas&)>;
using PainterMap = std::map<std::string, Painter>;

const PainterMap& AllPainters();

void AddWidgetPainters(PainterMap& painters); // panels, buttons, bars, plates, cells, stars
void AddIconPainters(PainterMap& painters);   // the icons and troop portraits

} // namespace uiart
