#pragma once

// The command ids of brelmo by name: the menus, the toolbar and the window's command map use these names.
// The values are the ones the menus have always carried.

namespace brelmo {

enum CommandId : int {
    kFileOpenBmp = 32771,
    kZoomOut = 32772,
    kZoomIn = 32774,
    kRenewPicture = 32777,
    kStarsSearch = 32779,
    kBrighter = 32780,
    kDarker = 32781,
    kHelpOverview = 32785,
    kOpenPictureData = 32792,
    kSavePictureData = 32794,
    kStarListRing = 32786,
    kMeasureMagnitude = 32787,
    kFileSaveIni = 32795,
    kLabelsOn = 32799,
    kLabelsOff = 32800,
    kSearchAndMeasure = 32804,
    kFileOpenJpg = 32805,
    kCloseFile = 32807,
    kSaveSummary = 32812,
    kClearPositions = 32819,
    kCalculatePosition = 32820,
    kContrastHigher = 32829,
    kContrastLower = 32830,
    kTestPattern = 32834,
    kReadCatalogue = 32835,
    kShowStarPosition = 32836,
    kMassCentre = 32839,
    kRingMaxCorrection = 32854,
    kFileOpenFit = 32856,
    kFileSaveAsFit = 32857,
    kClickSelStars = 32861,
    kStartPhotometry = 32862,
    kContinueSeries = 32869,
    kFileOpenFitList = 32872,
    kProcessHotPix500 = 32874,
    kFileOpenDarkFlat = 32876,
    kResetSelectedStars = 32877,
    kCaptureLightCurve = 32878,
    kCaptureLightCurveContinue = 32879,
    kNewBrightness = 32880,
    kMakeMasterPicture = 32883,
    kMoreStars = 32899,
    kFewerStars = 32900,
    kFewerStarsButton = 32901,
    kMoreStarsButton = 32902,
    kScreenToJpg = 32908,
    kToggleSelLabels = 32909,
};

} // namespace brelmo
