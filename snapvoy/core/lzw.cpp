#include "snapvoy/core/lzw.h"

#include <algorithm>
#include <array>

namespace snapvoy {

namespace {

constexpr int kMaxBits = 12;
constexpr int kMaxCodes = 1 << kMaxBits;
constexpr std::size_t kTableSize = 1 << 14; // open addressing, at most a quarter full

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(int code, int bits) {
        buffer_ |= static_cast<std::uint32_t>(code) << filled_;
        filled_ += bits;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    void flush() {
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint32_t buffer_ = 0;
    int filled_ = 0;
};

} // namespace

std::vector<std::uint8_t> lzwEncode(const std::uint8_t* indices, std::size_t count, int minCodeSize) {
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;

    std::vector<std::uint8_t> out;
    out.reserve(count / 2 + 16);
    BitWriter writer(out);

    // Entry: (prefix code << 8 | next index) + 1 as key, 0 for free, and the code it stands for.
    std::vector<std::uint32_t> keys(kTableSize, 0);
    std::vector<std::uint16_t> codes(kTableSize, 0);
    int bits = minCodeSize + 1;
    int nextCode = clearCode + 2;

    auto reset = [&] {
        std::fill(keys.begin(), keys.end(), 0u);
        bits = minCodeSize + 1;
        nextCode = clearCode + 2;
    };
    // A decoder adds a table entry for every code after the first; it widens its codes once its next entry
    // no longer fits, so the encoder widens after writing the code that fills the current width.
    auto emit = [&](int code) {
        writer.put(code, bits);
        if (nextCode >= (1 << bits) && bits < kMaxBits) ++bits;
    };

    writer.put(clearCode, bits);
    if (count == 0) {
        writer.put(endCode, bits);
        writer.flush();
        return out;
    }
    int prefix = indices[0] & (clearCode - 1);
    for (std::size_t i = 1; i < count; ++i) {
        const int next = indices[i] & (clearCode - 1);
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(next)) + 1;
        std::size_t at = (key * 2654435761u) >> 18 & (kTableSize - 1);
        while (keys[at] != 0 && keys[at] != key) at = (at + 1) & (kTableSize - 1);
        if (keys[at] == key) {
            prefix = codes[at];
            continue;
        }
        emit(prefix);
        if (nextCode < kMaxCodes) {
            keys[at] = key;
            codes[at] = static_cast<std::uint16_t>(nextCode++);
        } else {
            writer.put(clearCode, bits);
            reset();
        }
        prefix = next;
    }
    emit(prefix);
    writer.put(endCode, bits);
    writer.flush();
    return out;
}

} // namespace snapvoy
