// The rule pictures "BITMAP_0" … "BITMAP_71" compiled into the block.
#pragma once

#include <QImage>

namespace loopsmith {

// Picture n; picture 0, the red cross for "no rule", when picture n cannot be loaded.
// Registers the pictures' resources on first use, so linking this library is all it takes.
QImage LoadRulePicture(int n);

} // namespace loopsmith
