/*
 * Message texts, the large-block allocation of PictureModel and the clamping of its data area.
 * operator new and operator delete both go through the platform's large-block functions, and
 * delete is given the block's size.
 */
#include "brelmo/model/picture_model.h"

#include <algorithm>
#include <ctime>
#include <new>

#include "platform/large_block.h"
#include "platform/text.h"

namespace brelmo {

std::string LocalTimeText(std::int64_t seconds, const char* pattern) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[64];
    std::strftime(text, sizeof text, pattern, &parts);
    return text;
}

std::string PictureTooLargeText(long long columns, long long rows) {
    return platform::format("Breit=%lld\nHoch=%lld\nerlaubt sind 5000x3500", columns, rows);
}

std::string DepthText(int bitsPerPixel) {
    // -32 is the floating-point depth; any other value is printed as it is, so 16 gives "16 Bit".
    return bitsPerPixel == -32 ? "32 Bit Gleitkomma" : platform::format("%i Bit", bitsPerPixel);
}

void* PictureModel::operator new(std::size_t size) {
    void* block = platform::AllocateLargeBlock(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void PictureModel::operator delete(void* block, std::size_t size) noexcept { platform::FreeLargeBlock(block, size); }

PlaneArea PictureDataArea(const PictureModel& m) {
    const int width = std::clamp(m.m_nWidth, 0, kPlaneColumns), height = std::clamp(m.m_nHeight, 0, kPlaneRows);
    const PlaneArea& a = m.m_dataArea;
    // A width or height of zero or less means no reader placed an area, so the whole clamped
    // picture is returned.
    if (a.width <= 0 || a.height <= 0) return {0, 0, width, height};
    const int left = std::clamp(a.left, 0, width), top = std::clamp(a.top, 0, height);
    // Example: width 4000, left 3990 and area width 20 give a width of 10, so the area never
    // passes the picture edge.
    return {left, top, std::clamp(a.width, 0, width - left), std::clamp(a.height, 0, height - top)};
}

} // namespace brelmo
