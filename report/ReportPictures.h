// The pictures of a loop's report, drawn by the block's own plot code: the three views of the
// page as the window shows them, and the chosen rule's loop as "Regelkreis prüfen" draws it.
// Needs a Qt application for its fonts (ReportApplication makes one where there is none).
#pragma once

#include "closedloop/RuleComparison.h"
#include "page/LoopsmithPageModel.h"

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

namespace loopsmith {

struct TReportPicture {
    std::string Key;     // a name for the picture in the report, e.g. "original"
    std::string Caption; // its German caption
    QImage Image;
};

// The views "Signale original", "Signale normiert" and "Analyse", each width × height.
std::vector<TReportPicture> PageViewPictures(TLoopsmithPage& page, int width, int height);

// The set-point and disturbance responses of row's loop with its title.
TReportPicture LoopPicture(const TRuleComparisonRow& row, const std::string& title, int width, int height);

// The PNG bytes of image.
std::string PngBytes(const QImage& image);

// An application on the offscreen platform for the command line, or none where one runs.
std::unique_ptr<QGuiApplication> ReportApplication();

} // namespace loopsmith
