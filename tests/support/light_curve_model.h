#pragma once

// A bare light-curve model for tests of readers and computations that need no window: one zero-filled block
// on the heap, as the window's own, so its large arrays cost nothing until a test writes into them.

#include <cstdlib>
#include <memory>
#include <new>

#include "orvane/model/light_curve_model.h"

namespace testing_support {

struct FreeLightCurveModel {
    void operator()(orvane::LightCurveModel* model) const {
        model->~LightCurveModel();
        std::free(model);
    }
};

using LightCurveModelPtr = std::unique_ptr<orvane::LightCurveModel, FreeLightCurveModel>;

// The model with every member zero and every text empty; the arrays are never value-initialised.
inline LightCurveModelPtr NewLightCurveModel() {
    void* block = std::calloc(1, sizeof(orvane::LightCurveModel));
    if (!block) throw std::bad_alloc();
    return LightCurveModelPtr(new (block) orvane::LightCurveModel);
}

} // namespace testing_support
