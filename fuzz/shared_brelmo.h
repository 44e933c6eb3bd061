#pragma once

// The started brelmo that the picture fuzz targets share; every question is answered with its default.

#include <memory>

#include "fuzz/require.h"
#include "fuzz/shared_window.h"
#include "tests/support/brelmo_window.h"

inline std::unique_ptr<testing_support::BrelmoWindow> StartBrelmoForFuzzing() {
    auto brelmo = std::make_unique<testing_support::BrelmoWindow>();
    brelmo->host.allowUnscripted(true);
    Require(brelmo->start());
    return brelmo;
}

inline testing_support::BrelmoWindow& NextSharedBrelmo() {
    static SharedWindow<testing_support::BrelmoWindow> shared(StartBrelmoForFuzzing);
    return shared.next();
}
