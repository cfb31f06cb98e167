// The closed loop drawn by the plot object: four panels, the controlled variable and the
// controller output after the set-point step (left) and after the disturbance step (right),
// with the set-point and the ±2 % band around the final value. Used on the screen, on the
// printer and in pictures of the command line.
#pragma once

#include "closedloop/ClosedLoopFigures.h"
#include "plot/ZXGraphic.h"

#include <string>

namespace loopsmith {

inline constexpr zx::TColor LoopCurveColor = zx::RGBColor(0, 0, 160);
inline constexpr zx::TColor ControllerCurveColor = zx::RGBColor(0, 128, 0);
inline constexpr zx::TColor SetPointColor = zx::RGBColor(128, 128, 128);
inline constexpr zx::TColor UnstableColor = zx::RGBColor(220, 0, 0);

// Draws into the rectangle of the plot object's page given in page units (left, bottom,
// width, height); title names the loop. An unstable loop is drawn in red over the time it was
// simulated, its axes cut at a few times the step so that the growth shows, and marked
// "instabil" in each panel; no band is drawn for it.
void DrawClosedLoop(zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, const TLoopCheck& check, const std::string& title,
                    float left, float bottom, float width, float height);

} // namespace loopsmith
