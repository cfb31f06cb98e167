// Building blocks of the window's pages: a white scroll box holding a paint box above a
// lower panel of fixed height, and titled groups.
#pragma once

#include <QString>

class QGroupBox;
class QScrollArea;
class QWidget;

namespace loopsmith {

class TPaintBox;

struct TViewPage {
    QScrollArea* ScrollBox;
    TPaintBox* PaintBox;
    QWidget* LowerPanel;
};

// Fills page with a view that grows with the window and a panel that keeps panelHeight.
TViewPage CreateViewPage(QWidget* page, int panelHeight);

QGroupBox* CreateGroup(const QString& title, QWidget* parent);

} // namespace loopsmith

namespace zx {
class TRealEdit;
}
class QColor;
class QLabel;

namespace loopsmith {

// A numeric readout of the signal pages: Format "%8.3g", no range, zero allowed, no blanks,
// Tag −1, initial text "0.00"; read-only ones are grey.
zx::TRealEdit* CreateReadout(QWidget* parent, bool readOnly);

// A label in the given colour.
QLabel* CreateLabel(const QString& text, const QColor& colour, QWidget* parent);

} // namespace loopsmith
