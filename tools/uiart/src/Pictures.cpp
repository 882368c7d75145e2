// The registry of picture painters.
#include "Pictures.h"

namespace uiart {

const PainterMap& AllPainters() {
    static const PainterMap painters = [] {
        PainterMap map;
        AddWidgetPainters(map);
        AddIconPainters(map);
        return map;
    }();
    return painters;
}

} // namespace uiart
