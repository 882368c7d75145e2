// Skyline bottom-left packing.
#include "Packer.h"

#include <algorithm>

namespace spritebaker {

// Packs rectangles onto atlas pages by tracking, per page, a skyline: segments sorted by x that
// tile the page width, each holding the height already filled there. PackGroup tries each
// rectangle on the newest page through Place and opens another page when it does not fit. Only the
// last skyline is ever searched, so earlier pages stay closed. _skylines and _used grow together
// in NewPage, and one index addresses both.
Packer::Packer(int pageWidth, int pageHeight, int padding)
    : _pageWidth(pageWidth), _pageHeight(pageHeight), _padding(padding) {}

void Packer::NewPage() {
    _skylines.push_back({{0, 0, _pageWidth}});
    _used.push_back({0, 0});
}

void Packer::BreakPage() {
    // A page with nothing on it is kept, so repeated calls do not leave blank pages behind.
    if (!_skylines.empty() && _used.back().width > 0) NewPage();
}

int Packer::HeightAt(const std::vector<Segment>& skyline, int x, int width, int& index) const {
    int top = 0, end = x + width;
    for (size_t i = size_t(index); i < skyline.size() && skyline[i].x < end; ++i) top = std::max(top, skyline[i].y);
    return top;
}

bool Packer::Place(PackRect& rect) {
    int w = rect.width + _padding, h = rect.height + _padding;
    std::vector<Segment>& skyline = _skylines.back();
    int bestY = 1 << 30, bestX = 0, bestIndex = -1;
    for (int i = 0; i < int(skyline.size()); ++i) {
        int x = skyline[size_t(i)].x;
        // Segments run left to right, so every later start would overrun the page too.
        if (x + w > _pageWidth) break;
        int y = HeightAt(skyline, x, w, i);
        if (y + h > _pageHeight) continue;
        // Strictly lower, so the leftmost of equally low spots wins.
        if (y < bestY) {
            bestY = y;
            bestX = x;
            bestIndex = i;
        }
    }
    if (bestIndex < 0) return false;

    // Raise the skyline over [bestX, bestX + w).
    std::vector<Segment> next;
    for (const Segment& s : skyline) {
        int end = s.x + s.width;
        if (end <= bestX || s.x >= bestX + w) {
            next.push_back(s);
            continue;
        }
        if (s.x < bestX) next.push_back({s.x, s.y, bestX - s.x});
        // bestX is itself a segment start, so the raised piece goes in once. With padding 2, a 30
        // x 10 picture on an empty page 100 wide leaves {0, 12, 32} and {32, 0, 68}.
        if (s.x <= bestX) next.push_back({bestX, bestY + h, w});
        if (end > bestX + w) next.push_back({bestX + w, s.y, end - bestX - w});
    }
    std::sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
    skyline.clear();
    for (const Segment& s : next) {
        if (!skyline.empty() && skyline.back().y == s.y) skyline.back().width += s.width;
        else skyline.push_back(s);
    }

    rect.page = int(_skylines.size()) - 1;
    rect.x = bestX + _padding;
    rect.y = bestY + _padding;
    PageSize& used = _used.back();
    used.width = std::max(used.width, rect.x + rect.width + _padding);
    used.height = std::max(used.height, rect.y + rect.height + _padding);
    return true;
}

bool Packer::PackGroup(std::vector<PackRect*>& rects) {
    if (_skylines.empty()) NewPage();
    for (PackRect* rect : rects) {
        if (rect->width + 2 * _padding > _pageWidth || rect->height + 2 * _padding > _pageHeight) return false;
        if (Place(*rect)) continue;
        NewPage();
        if (!Place(*rect)) return false;
    }
    return true;
}

std::vector<PageSize> Packer::UsedSizes() const { return _used; }

}  // namespace spritebaker
