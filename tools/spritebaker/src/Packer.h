// Places pictures on atlas pages: a skyline packer that keeps a gap between neighbours so that
// mipmapping never mixes two pictures.
#pragma once

#include <vector>

namespace spritebaker {

struct PackRect {
    int width = 0, height = 0;  // the picture itself, without padding
    int page = -1, x = 0, y = 0;
};

struct PageSize {
    int width = 0, height = 0;
};

class Packer {
public:
    Packer(int pageWidth, int pageHeight, int padding);

    // Places the rectangles of one group (in the given order, tallest first works best) on the
    // current page or new ones. Starting a group never reuses space of an earlier, full page.
    // Returns false if a rectangle is larger than a page.
    bool PackGroup(std::vector<PackRect*>& rects);
    // Starts a fresh page for the next group.
    void BreakPage();
    // Used extent of every page, for trimming page heights.
    std::vector<PageSize> UsedSizes() const;

private:
    struct Segment {
        int x, y, width;
    };
    bool Place(PackRect& rect);
    int HeightAt(const std::vector<Segment>& skyline, int x, int width, int& index) const;
    void NewPage();

    int _pageWidth, _pageHeight, _padding;
    std::vector<std::vector<Segment>> _skylines;
    std::vector<PageSize> _used;
};

}  // namespace spritebaker
