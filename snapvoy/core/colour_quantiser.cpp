/*
 * Counts each distinct colour in a hash table, sorts the distinct colours, and then either gives
 * each its own palette entry or groups them by median cut into boxes whose weighted means become
 * the palette. Each table slot then stores its colour's palette index, so the last pass maps every
 * pixel to an index with one look-up, reused along runs of one colour. The table must not grow
 * once indices are set, and it doesn't, because that pass only finds colours already counted.
 */
#include "snapvoy/core/colour_quantiser.h"

#include <algorithm>

namespace snapvoy {

namespace {

// Distinct colours with their counts, in an open-addressing table. A slot's key is the colour with bit 24 set,
// so that 0 marks a free slot.
class ColourTable {
public:
    ColourTable() { resize(1 << 12); }

    // The slot of a colour, added with count 0 when new.
    std::size_t slot(std::uint32_t rgb) {
        const std::uint32_t key = rgb | 0x1000000u;
        std::size_t at = hash(key);
        while (keys_[at] != 0 && keys_[at] != key) at = (at + 1) & mask_;
        if (keys_[at] == 0) {
            // The table grows before it would be more than half full, and the colour is then
            // looked up again in the doubled table, because its slot has moved.
            if ((used_ + 1) * 2 > keys_.size()) {
                grow();
                return slot(rgb);
            }
            keys_[at] = key;
            ++used_;
        }
        return at;
    }
    std::size_t capacity() const { return keys_.size(); }
    bool occupied(std::size_t at) const { return keys_[at] != 0; }
    std::uint32_t colour(std::size_t at) const { return keys_[at] & 0xffffffu; }
    std::uint64_t& count(std::size_t at) { return counts_[at]; }
    std::uint8_t& index(std::size_t at) { return indices_[at]; }
    std::size_t size() const { return used_; }

private:
    // Multiplicative hashing: the shift picks the product's top bits as the index, and the mask
    // keeps the result inside the table.
    std::size_t hash(std::uint32_t key) const { return (key * 0x9E3779B1u) >> shift_ & mask_; }
    void resize(std::size_t capacity) {
        keys_.assign(capacity, 0);
        counts_.assign(capacity, 0);
        indices_.assign(capacity, 0);
        mask_ = capacity - 1;
        int bits = 0;
        while ((std::size_t{1} << bits) < capacity) ++bits;
        shift_ = 32 - bits;
        used_ = 0;
    }
    void grow() {
        std::vector<std::uint32_t> keys = std::move(keys_);
        std::vector<std::uint64_t> counts = std::move(counts_);
        // Only keys and counts are carried over and indices restart at zero, so growing is safe
        // only while colours are being counted, before any index is set.
        resize(keys.size() * 2);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) count(slot(keys[i] & 0xffffffu)) = counts[i];
    }

    std::vector<std::uint32_t> keys_;
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint8_t> indices_;
    std::size_t mask_ = 0;
    int shift_ = 0;
    std::size_t used_ = 0;
};

struct Entry {
    std::uint32_t rgb;
    std::uint64_t count;
    // The entry's table slot, so that its palette index can be stored after the entries have been
    // sorted and partitioned.
    std::size_t slot;
};

// Channel 0 is red, 1 green and 2 blue, read from 0xRRGGBB.
int channel(std::uint32_t rgb, int c) { return static_cast<int>(rgb >> (16 - 8 * c) & 0xffu); }

// A box of the median cut: a range of entries and the bounds of their colours.
struct Box {
    std::size_t begin = 0, end = 0;
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    std::uint64_t pixels = 0;

    void measure(const std::vector<Entry>& entries) {
        std::fill(low, low + 3, 255);
        std::fill(high, high + 3, 0);
        pixels = 0;
        for (std::size_t i = begin; i < end; ++i) {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channel(entries[i].rgb, c));
                high[c] = std::max(high[c], channel(entries[i].rgb, c));
            }
            pixels += entries[i].count;
        }
    }
    int longestChannel() const {
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (high[c] - low[c] > high[best] - low[best]) best = c;
        return best;
    }
    int longestSide() const { return high[longestChannel()] - low[longestChannel()]; }
};

// The box's colours weighted by their counts, rounded.
std::uint32_t meanColour(const std::vector<Entry>& entries, const Box& box) {
    std::uint64_t sum[3] = {0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(channel(entries[i].rgb, c)) * entries[i].count;
    std::uint32_t rgb = 0;
    // Rounds to nearest: a sum of 3 over 2 pixels gives (3 + 1) / 2 = 2. pixels is never zero,
    // because each box keeps at least one colour counted at least once.
    for (int c = 0; c < 3; ++c) rgb = rgb << 8 | static_cast<std::uint32_t>((sum[c] + box.pixels / 2) / box.pixels);
    return rgb;
}

// Splits the box with the longest side at the weighted mean of that side, until there are enough boxes or
// none holds two colours.
std::vector<Box> medianCut(std::vector<Entry>& entries, int maxColours) {
    std::vector<Box> boxes(1);
    boxes[0].end = entries.size();
    boxes[0].measure(entries);
    while (static_cast<int>(boxes.size()) < maxColours) {
        std::size_t pick = boxes.size();
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            // A side of zero means every channel is equal, so the box holds a single distinct
            // colour and cannot be split.
            if (boxes[b].longestSide() == 0) continue;
            // Among the splittable boxes the widest spread wins, and ties go to the box covering
            // more pixels.
            if (pick == boxes.size() || boxes[b].longestSide() > boxes[pick].longestSide() ||
                (boxes[b].longestSide() == boxes[pick].longestSide() && boxes[b].pixels > boxes[pick].pixels))
                pick = b;
        }
        // No box holds two colours, so fewer than maxColours boxes remain and the palette is that
        // much shorter.
        if (pick == boxes.size()) break;
        Box& box = boxes[pick];
        const int c = box.longestChannel();
        std::uint64_t sum = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            sum += static_cast<std::uint64_t>(channel(entries[i].rgb, c)) * entries[i].count;
        // The mean lies within [low, high); a colour at or below its floor goes left, so both halves hold one.
        int split = static_cast<int>(sum / box.pixels);
        // Example: the value 10 once and 12 a hundred times give 1210 / 101 = 11, so 10 goes left
        // and 12 right.
        split = std::clamp(split, box.low[c], box.high[c] - 1);
        // Partitioning only reorders entries inside this box's range, so every other box's begin
        // and end stay valid.
        const auto middle = std::partition(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                                           entries.begin() + static_cast<std::ptrdiff_t>(box.end),
                                           [&](const Entry& e) { return channel(e.rgb, c) <= split; });
        Box upper;
        upper.begin = static_cast<std::size_t>(middle - entries.begin());
        upper.end = box.end;
        box.end = upper.begin;
        box.measure(entries);
        upper.measure(entries);
        // The push comes last because push_back may reallocate boxes and leave the reference box
        // dangling.
        boxes.push_back(upper);
    }
    return boxes;
}

} // namespace

IndexedPicture quantise(const Pixels& pixels, int maxColours) {
    IndexedPicture out;
    if (pixels.empty()) return out;
    maxColours = std::clamp(maxColours, 1, 256);
    out.width = pixels.width;
    out.height = pixels.height;

    // Count the colours; runs of one colour, common on screens, cost one look-up.
    ColourTable table;
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint32_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width;) {
            // The top byte is dropped, so colours that differ only there count as one.
            const std::uint32_t rgb = row[x] & 0xffffffu;
            int run = 1;
            while (x + run < pixels.width && (row[x + run] & 0xffffffu) == rgb) ++run;
            table.count(table.slot(rgb)) += static_cast<std::uint64_t>(run);
            x += run;
        }
    }

    std::vector<Entry> entries;
    entries.reserve(table.size());
    for (std::size_t at = 0; at < table.capacity(); ++at)
        if (table.occupied(at)) entries.push_back({table.colour(at), table.count(at), at});
    // Sorting by colour makes the palette order independent of the table's layout, and an exact
    // palette comes out in ascending 0xRRGGBB.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });

    if (static_cast<int>(entries.size()) <= maxColours) {
        for (const Entry& e : entries) {
            table.index(e.slot) = static_cast<std::uint8_t>(out.palette.size());
            out.palette.push_back(e.rgb);
        }
    } else {
        for (const Box& box : medianCut(entries, maxColours)) {
            for (std::size_t i = box.begin; i < box.end; ++i)
                table.index(entries[i].slot) = static_cast<std::uint8_t>(out.palette.size());
            out.palette.push_back(meanColour(entries, box));
        }
    }

    out.indices.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    std::uint8_t* target = out.indices.data();
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint32_t* row = pixels.row(y);
        // No masked colour equals 0xffffffff, so each row starts with a look-up.
        std::uint32_t last = 0xffffffffu;
        std::uint8_t index = 0;
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t rgb = row[x] & 0xffffffu;
            if (rgb != last) {
                // Every colour was counted in the first pass, so slot only finds it here and the
                // table never grows, which keeps the indices intact.
                index = table.index(table.slot(rgb));
                last = rgb;
            }
            *target++ = index;
        }
    }
    return out;
}

} // namespace snapvoy
