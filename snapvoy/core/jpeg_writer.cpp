/*
 * Encodes a borrowed 0xffRRGGBB picture into an in-memory JPEG with libjpeg. encodeJpeg rejects
 * empty or oversized pictures, owns the one-row sample buffer, and passes it with an ErrorManager
 * to compress. compress turns each row into R, G, B bytes and writes it as one scanline. A libjpeg
 * error reaches onError, which stores the formatted message and longjmps back into compress, so
 * the call returns false and encodeJpeg reports the message instead of the process ending.
 */
#include "snapvoy/core/jpeg_writer.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <csetjmp>
#include <cstdlib>

namespace snapvoy {

namespace {

// libjpeg's own error handler ends the process; this one returns to the encoder with the message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Casting err back to ErrorManager works because base is its first member, so both share one
// address.
[[noreturn]] void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Kept free of objects with destructors, as longjmp leaves it.
bool compress(const Pixels& pixels, int quality, JSAMPLE* row, unsigned char** buffer, unsigned long* size,
              ErrorManager& errors) {
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    // Set after jpeg_std_error, which fills in the default handlers that this one replaces.
    errors.base.error_exit = onError;
    // Returns 0 when first called; after onError's longjmp it returns 1, and this branch releases
    // libjpeg's state.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* source = pixels.row(static_cast<int>(info.next_scanline));
        for (int x = 0; x < pixels.width; ++x) {
            // Red, green and blue come from bits 16-23, 8-15 and 0-7, and the top byte is dropped;
            // for example, 0xff336699 gives 0x33, 0x66, 0x99.
            row[3 * x] = static_cast<JSAMPLE>(source[x] >> 16);
            row[3 * x + 1] = static_cast<JSAMPLE>(source[x] >> 8);
            row[3 * x + 2] = static_cast<JSAMPLE>(source[x]);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

Encoded encodeJpeg(const Pixels& pixels, int quality) {
    Encoded out;
    if (pixels.empty()) {
        out.error = "the picture is empty";
        return out;
    }
    if (pixels.width > JPEG_MAX_DIMENSION || pixels.height > JPEG_MAX_DIMENSION) {
        out.error = "the picture is too large for JPEG";
        return out;
    }
    // Allocated here rather than in compress, which must hold nothing with a destructor.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(pixels.width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ErrorManager errors{};
    if (compress(pixels, quality, row.data(), &buffer, &size, errors))
        out.bytes.assign(buffer, buffer + size);
    else
        out.error = errors.message;
    std::free(buffer);
    return out;
}

} // namespace snapvoy
