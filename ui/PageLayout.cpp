#include "ui/PageLayout.h"

#include "ui/EventGuard.h"
#include "ui/TPaintBox.h"

#include "ui/widgets/zxcomps.h"

#include <QLabel>

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace loopsmith {

TViewPage CreateViewPage(QTabWidget* pages, const QString& caption, int panelHeight,
                         std::function<void(TPaintBox*)> onPaint) {
    auto* page = new QWidget(pages);
    pages->addTab(page, caption);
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
    // Painting is an event handler like any other: a fault shows its message and leaves the
    // view as far as it was drawn, instead of ending the program from inside Qt.
    paintBox->SetOnPaint(
        [pages, onPaint = std::move(onPaint)](TPaintBox* box) { RunGuarded(pages->window(), [&] { onPaint(box); }); });
    scrollBox->setWidget(paintBox);
    layout->addWidget(scrollBox, 1);

    auto* panel = new QWidget(page);
    panel->setFixedHeight(panelHeight);
    layout->addWidget(panel, 0);
    return {page, scrollBox, paintBox, panel};
}

QGroupBox* CreateGroup(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

QGridLayout* CompactGrid(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    return grid;
}

} // namespace loopsmith

namespace loopsmith {

zx::TRealEdit* CreateReadout(QWidget* parent, bool readOnly) {
    auto* field = new zx::TRealEdit(parent);
    field->SetFormat("%8.3g");
    field->SetMinValue(0.0L);
    field->SetMaxValue(0.0L);
    field->SetIsZeroAllowed(true);
    field->SetNoBlanks(true);
    field->SetTag(-1);
    field->setReadOnly(readOnly);
    if (readOnly) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        field->setPalette(colours);
    }
    field->setMinimumWidth(40);
    return field;
}

QLabel* CreateLabel(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace loopsmith
