#pragma once

// The exchange between the light-curve model and the settings dialog: one fill before the run, one take-back after.

namespace orvane {

struct LightCurveModel;
class SET_Lichtkurve;

// Copies the model's members into the dialog (with m_nComputeMode 2 the comparison values are marked valid first).
void FillSettingsDialog(LightCurveModel& v, SET_Lichtkurve& dialog);

// Copies the dialog's values back, whichever button closed it. With points loaded the star count never rises
// above the loaded columns, and the shown comparison star stays one of them.
void TakeBackSettings(const SET_Lichtkurve& dialog, LightCurveModel& v);

} // namespace orvane
