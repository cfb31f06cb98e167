// What the three signal views show besides the signals: the toolbar's switches, the cursors
// of the original view, the markers and the construction of the last analysis, the level
// marks of the PTn approximation, and each view's zoom. The page owns it; the window's
// toolbar and mouse change it through the page (MoveCursor, MoveMarker, ViewsChanged), which
// computes the readouts from it, and every drawing of the views reads it.
#pragma once

#include "analysis/AnalysisCommon.h"
#include "plot/ZXViewZoom.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace loopsmith {

// The original signals, the normalised signals, and the normalised signals with the
// construction of the last analysis (the page "Analyse").
enum class TPageView : std::uint8_t { Original, Normalised, Analysis };
inline constexpr std::size_t PageViewCount = 3;

struct TPageViewState {
    // The toggles of the toolbar: a common ordinate of the original signals (ToolButton6),
    // the input and the output in the normalised views (ToolButton4, ToolButton5), the
    // measurement cursors (ToolButton11); all on in a new window.
    bool CommonAxis = true;
    bool ShowIn = true;
    bool ShowOut = true;
    bool Cursors = true;
    // "PT1-Tt-Approximation anzeigen" of the options: the fitted curve in the analysis view.
    bool ShowPT1TtApp = true;

    float Cursor1Time = 0.0f, Cursor2Time = 1000.0f;
    float Marker1Time = 0.0f, Marker2Time = 1000.0f;
    float Marker1Value = 0.0f, Marker2Value = 1000.0f;
    std::int32_t AnalysisConstruction = ConstructionNone;
    std::array<long double, 3> MarkTimes{};
    std::array<long double, 3> MarkLevels{};

    std::array<zx::TViewZoom, PageViewCount> Zoom;
    zx::TViewZoom& ZoomOf(TPageView view) { return Zoom[static_cast<std::size_t>(view)]; }
    const zx::TViewZoom& ZoomOf(TPageView view) const { return Zoom[static_cast<std::size_t>(view)]; }
};

} // namespace loopsmith
