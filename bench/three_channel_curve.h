#pragma once

// The light curve of the drawing benchmarks: 50,000 points in three channels with the running mean, the
// comparison-star strip and the transparency curve, shown as a light curve.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "orvane/workspace/period_view.h"
#include "platform/qt/qt_canvas.h"

// Text needs a Qt application; the offscreen platform serves without a display.
inline void EnsureQtApplication() {
    static int argc = 1;
    static char name[] = "benchmarks";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

constexpr int kCurvePoints = 50000;

inline void FillThreeChannelCurve(orvane::CPeriodView& view) {
    view.m_nPoints = kCurvePoints;
    view.m_nStars = 4;
    view.m_bThreeColours = 1;
    view.m_bChannelV = view.m_bChannelB = view.m_bChannelR = 1;
    view.m_bSmoothExtrema = 1;
    view.m_nSmoothHalf = 24;
    view.m_dStarFluxSum[1] = 1.0e5;
    view.m_fStarAvg[1] = 11.2f;
    for (int i = 0; i < kCurvePoints; ++i) {
        const double phase = 0.0137 * i;
        view.m_dJD[i] = 2460000.0 + 0.0002 * i;
        view.m_fMag[i] = 12.0f + 0.4f * static_cast<float>(std::sin(phase));
        view.m_fMagB[i] = view.m_fMag[i] + 0.6f;
        view.m_fMagR[i] = view.m_fMag[i] - 0.4f;
        view.m_fStarMag[1][i] = 11.2f + 0.01f * static_cast<float>(std::cos(7 * phase));
        view.m_dStarFlux[1][i] = 0.9e5 + 0.05e5 * std::sin(0.001 * i);
    }
    view.OnViewLightCurve();
}

// The window's picture: the view painted once on the Qt canvas into a white image of 1900 x 900 pixels.
inline QImage PaintedWindow(orvane::CPeriodView& view) {
    QImage image(1900, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::QtCanvas canvas(painter);
        view.prepareCanvas(canvas);
        view.OnDraw(canvas);
    }
    return image;
}
