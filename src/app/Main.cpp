#include "app/Main.h"

namespace gridhold {

void Main::Awake() { instance = this; }

}  // namespace gridhold
