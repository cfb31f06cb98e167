#include "ui/PageLayout.h"

#include "ui/TPaintBox.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace loopsmith {

TViewPage CreateViewPage(QWidget* page, int panelHeight) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* scrollBox = new QScrollArea(page);
    scrollBox->setWidgetResizable(true);
    scrollBox->setFrameShape(QFrame::StyledPanel);
    QPalette colours = scrollBox->palette();
    colours.setColor(QPalette::Window, Qt::white);
    scrollBox->setPalette(colours);
    auto* paintBox = new TPaintBox(scrollBox);
    scrollBox->setWidget(paintBox);
    layout->addWidget(scrollBox, 1);

    auto* panel = new QWidget(page);
    panel->setFixedHeight(panelHeight);
    layout->addWidget(panel, 0);
    return {scrollBox, paintBox, panel};
}

QGroupBox* CreateGroup(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

} // namespace loopsmith
