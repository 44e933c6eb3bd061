#pragma once

// What the picture reader fuzz targets share, like one window that reads file after file: a zero-filled picture
// model, a host that answers every question with its default and the reader's row buffer. The input is read as a
// file in memory; after a read the picture is rendered as the window shows it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelmo/model/picture_model.h"
#include "brelmo/picture/fits_reader.h"
#include "brelmo/picture/render.h"
#include "fuzz/require.h"
#include "platform/script_host.h"

struct PictureFuzzing {
    PictureFuzzing() : model(new brelmo::PictureModel), rowBuffer(brelmo::kFitsRowBufferBytes) {
        host.allowUnscripted(true);
    }

    // The input as an open file in memory; an empty input as a file without bytes.
    static std::FILE* open(const uint8_t* data, size_t size) {
        static char none;
        std::FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : fmemopen(&none, 1, "r");
        if (!size && file) std::fgetc(file);
        Require(file != nullptr);
        return file;
    }

    // The picture the model holds, drawn as the window draws it: grey for 8 bits, colour for every other kind.
    void render() {
        const brelmo::PictureModel& m = *model;
        Require(m.m_nWidth >= 0 && m.m_nWidth <= brelmo::kPlaneColumns && m.m_nHeight >= 0 &&
                m.m_nHeight <= brelmo::kPlaneRows);
        const brelmo::PlaneRows planes{&m.m_anPix[0][0], &m.m_anPixR[0][0], &m.m_anPixG[0][0], &m.m_acOverlay[0][0],
                                       brelmo::kPlaneColumns};
        display.resize(static_cast<std::size_t>(m.m_nWidth) * m.m_nHeight * 3);
        if (m.m_nBitsPerPixel == 8)
            brelmo::RenderGreyRows(planes, m.m_nWidth, m.m_nHeight, m.m_fContrast, m.m_nBrightness, true,
                                   display.data());
        else
            brelmo::RenderColourRows(planes, m.m_nWidth, m.m_nHeight, m.m_fContrast, m.m_nBrightness, true,
                                     display.data());
    }

    std::unique_ptr<brelmo::PictureModel> model;
    platform::ScriptHost host;
    std::vector<std::uint8_t> rowBuffer;
    std::vector<std::uint8_t> display;
};

inline PictureFuzzing& SharedPictureFuzzing() {
    static PictureFuzzing shared;
    return shared;
}
