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
