#include <gtest/gtest.h>
#include "Rasteriser.h"
TEST(Rasteriser, Placeholder) { SUCCEED(); }
