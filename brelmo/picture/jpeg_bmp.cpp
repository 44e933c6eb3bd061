/*
 * Converts JPEG bytes held in memory into the bytes of an uncompressed 24-bit BMP file, using
 * libjpeg. JpegToBmp owns the decompressor and the error manager and installs an error handler
 * that jumps back into decode instead of letting libjpeg end the program. decode sets the jump
 * point, checks the size, fills the BMP headers and then the rows. Whether decode succeeds or
 * fails, JpegToBmp destroys the decompressor afterwards, and on failure it clears the output and
 * reports the error text.
 */
#include "brelmo/picture/jpeg_bmp.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "brelmo/model/picture_model.h"

namespace brelmo {

namespace {

// base must stay the first member: info->err points at it, and onJpegError casts that pointer back
// to the whole ErrorManager to reach jump and message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Called by libjpeg on a fatal error. It formats the library's text into message and longjmps to
// the setjmp in decode, which then returns false, so control never returns into libjpeg.
extern "C" void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings of a damaged but readable file are ignored.
extern "C" void onJpegMessage(j_common_ptr, int) {}

// Writes the low `bytes` bytes of value little-endian into bytes that already exist; for example
// 54 at 10 with 4 bytes gives 36 00 00 00. The assign before the header fields provides the room.
void putLe(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Everything that needs cleaning up after a jump lives outside the function that calls setjmp.
bool decode(jpeg_decompress_struct& info, ErrorManager& errors, std::string_view jpeg, std::string& bmp,
            std::vector<std::uint8_t>& row) {
    // A nonzero return means onJpegError jumped here; cleanup is left to JpegToBmp, which holds
    // info.
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Checked before jpeg_start_decompress, so an oversized picture is refused before any output
    // buffer is built; the text goes where JpegToBmp reads its error.
    if (!PictureSizeFits(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "Bild zu groß: %u x %u", info.image_width,
                      info.image_height);
        return false;
    }
    // Asks for RGB output, so grey JPEGs also give three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::uint32_t width = info.output_width;
    const std::uint32_t height = info.output_height;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded to 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    // 54 = 14-byte file header + 40-byte info header. The zero fill leaves the unset fields
    // (compression, resolutions, palette counts) and the row padding at 0.
    bmp.assign(54 + static_cast<std::size_t>(stride) * height, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Header fields: file size, pixel offset, info header size, width, a positive height (rows
    // stored bottom-up), 1 plane, 24 bits, image byte size.
    putLe(bmp, 2, static_cast<std::uint32_t>(bmp.size()), 4);
    putLe(bmp, 10, 54, 4);
    putLe(bmp, 14, 40, 4);
    putLe(bmp, 18, width, 4);
    putLe(bmp, 22, height, 4);
    putLe(bmp, 26, 1, 2);
    putLe(bmp, 28, 24, 2);
    putLe(bmp, 34, stride * height, 4);
    row.resize(static_cast<std::size_t>(width) * 3);
    while (info.output_scanline < height) {
        JSAMPROW rows[1] = {row.data()};
        const std::uint32_t y = info.output_scanline;
        // A short read returns false; bmp is then cleared by JpegToBmp.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
        // BMP rows run from the bottom up, blue first.
        char* out = bmp.data() + 54 + static_cast<std::size_t>(height - 1 - y) * stride;
        // libjpeg gives R G B; BMP stores B G R.
        for (std::uint32_t x = 0; x < width; ++x) {
            out[3 * x] = static_cast<char>(row[3 * x + 2]);
            out[3 * x + 1] = static_cast<char>(row[3 * x + 1]);
            out[3 * x + 2] = static_cast<char>(row[3 * x]);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

// info, errors and row are declared here rather than in decode, so they stay valid after a longjmp
// out of decode. Empty input is refused before libjpeg sees it.
bool JpegToBmp(std::string_view jpeg, std::string& bmp, std::string& error) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.emit_message = onJpegMessage;
    std::vector<std::uint8_t> row;
    const bool ok = !jpeg.empty() && decode(info, errors, jpeg, bmp, row);
    // Runs on every path, also after a jump, releasing what decode allocated.
    jpeg_destroy_decompress(&info);
    if (!ok) {
        bmp.clear();
        error = jpeg.empty() ? "leere Datei" : errors.message;
    }
    return ok;
}

} // namespace brelmo
