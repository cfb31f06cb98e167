// Layout and handlers of the closed-loop dialog. The computation is the core's; the dialog
// recomputes the whole table whenever the model or N changes, which is fast enough to follow
// every click.
#include "ui/ClosedLoopDlg.h"

#include "closedloop/ClosedLoopDrawing.h"
#include "closedloop/ComparisonTable.h"
#include "closedloop/ModelChoice.h"
#include "common/ZXFormat.h"
#include "common/ZXServices.h"
#include "ui/HelpSection.h"
#include "ui/widgets/zxcomps.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"
#include "ui/ClosedLoopPlot.h"
#include "ui/ClosedLoopPrintout.h"
#include "ui/EventGuard.h"
#include "ui/PrintJob.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace loopsmith {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A cell that sorts by its number; cells without one sort after all others whichever way.
class TSortItem : public QTableWidgetItem {
public:
    TSortItem(const QString& text, std::optional<double> key) : QTableWidgetItem(text), FKey(key) {}
    bool operator<(const QTableWidgetItem& other) const override {
        const auto* item = dynamic_cast<const TSortItem*>(&other);
        if (item == nullptr) return QTableWidgetItem::operator<(other);
        const bool ascending =
            tableWidget() == nullptr || tableWidget()->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
        if (!FKey || !item->FKey) {
            if (!FKey && !item->FKey) return text() < other.text();
            return ascending ? FKey.has_value() : !FKey.has_value();
        }
        return *FKey < *item->FKey;
    }

private:
    std::optional<double> FKey;
};

// The columns a user compares the rules by come first, so that they show without scrolling
// at the dialog's size; the others follow in the table's order.
constexpr TComparisonColumn LeadingColumns[] = {TComparisonColumn::Rule,        TComparisonColumn::Stable,
                                                TComparisonColumn::Overshoot,   TComparisonColumn::Settling2,
                                                TComparisonColumn::IaeSetPoint, TComparisonColumn::Ms};
// The widest a column of text may start: a rule's name or a failure's reason is elided
// beyond it and shown whole in its tooltip.
constexpr int RuleColumnWidth = 360;
constexpr int StableColumnWidth = 120;
// The column of tabs beside the drawing: wide enough for the forms' table and a few words of
// the figures on a line.
constexpr int DetailsWidth = 340;

// The size the dialog would like and, on a smaller screen, the room that its frame and title
// bar take from the screen's work area.
constexpr QSize PreferredDialogSize(1100, 820);
constexpr QSize FrameAllowance(16, 48);

} // namespace

QSize ClosedLoopDialogSize(QSize workArea) {
    return PreferredDialogSize.boundedTo(workArea - FrameAllowance);
}

TClosedLoopDialog::TClosedLoopDialog(const TDesignPageState& page, const TCharacteristics& values,
                                     std::function<void(const TDesignPageState&)> takeOver, QWidget* parent,
                                     const TModelFits* fits)
    : QDialog(parent), FPage(page), FValues(values), FModels(AvailableModels(page.Process, values, fits)),
      FTakeOver(std::move(takeOver)) {
    setWindowTitle(QStringLiteral("Regelkreis prüfen"));
    InstallHelpKey(this, ClosedLoopHelpTopic);
    auto* layout = new QVBoxLayout(this);

    // The models close together and the controller with the recommendation beside them keep
    // the top low, so that the drawing and the table share most of a screen of 768 lines.
    auto* top = new QHBoxLayout;
    auto* models = new QGroupBox(QStringLiteral("Prozessmodell"), this);
    auto* modelColumn = new QVBoxLayout(models);
    modelColumn->setSpacing(0);
    modelColumn->setContentsMargins(6, 2, 6, 2);
    const auto shownModel = static_cast<int>(DefaultModelKind(page.Process, FModels));
    for (int i = 0; i < ProcessModelKindCount; ++i) {
        ModelRB[i] = new QRadioButton(Text(ModelCaption(FModels[i])), models);
        ModelRB[i]->setEnabled(FModels[i].Available());
        if (!FModels[i].Available()) ModelRB[i]->setToolTip(Text(FModels[i].MissingReason));
        if (FModels[i].Available() && i == shownModel) ModelRB[i]->setChecked(true);
        modelColumn->addWidget(ModelRB[i]);
        ConnectCheckedGuarded(ModelRB[i], this, [this] { Recompute(); });
    }
    top->addWidget(models);

    auto* controller = new QGroupBox(QStringLiteral("Regler KR·(1 + 1/(TN·s) + TV·s/(1 + TV·s/N))"), this);
    auto* controllerRow = new QHBoxLayout(controller);
    controllerRow->addWidget(new QLabel(QStringLiteral("N ="), controller));
    NEdit = new zx::TRealEdit(controller);
    NEdit->setObjectName(QStringLiteral("NEdit"));
    NEdit->SetFormat("%8.3g");
    NEdit->SetMinValue(1.0L);
    NEdit->SetMaxValue(1000.0L);
    NEdit->SetIsZeroAllowed(false);
    NEdit->SetNoBlanks(true);
    NEdit->SetValue(DefaultDerivativeFilter);
    NEdit->setFixedWidth(72);
    NEdit->SetOnConfirmed([this] { Recompute(); });
    controllerRow->addWidget(NEdit);
    controllerRow->addWidget(new QLabel(QStringLiteral("TN = 10000: ohne I-Anteil"), controller));
    controllerRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(controller);
    top->addLayout(right, 1);
    layout->addLayout(top);

    // The figures of the row drawn, the loop as it will run and the controller's forms are
    // details of the row drawn: they share a column of tabs beside the drawing.
    FiguresLabel = new QLabel;
    FiguresLabel->setTextFormat(Qt::RichText);
    FiguresLabel->setWordWrap(true);
    FiguresLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FiguresLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* figuresScroll = new QScrollArea;
    figuresScroll->setWidgetResizable(true);
    figuresScroll->setFrameShape(QFrame::NoFrame);
    figuresScroll->setWidget(FiguresLabel);
    auto* figuresPage = new QWidget;
    auto* figuresColumn = new QVBoxLayout(figuresPage);
    figuresColumn->setContentsMargins(4, 4, 4, 4);
    figuresColumn->addWidget(figuresScroll, 1);
    BuildModernControls(right, figuresColumn);
    DetailsTabs = new QTabWidget(this);
    DetailsTabs->setObjectName(QStringLiteral("DetailsTabs"));
    DetailsTabs->addTab(figuresPage, QStringLiteral("Kennwerte"));
    DetailsTabs->addTab(FormsTable, QStringLiteral("Reglerformen"));
    DetailsTabs->setFixedWidth(DetailsWidth);

    Plot = new TClosedLoopPlot;
    auto* drawing = new QWidget;
    auto* middle = new QHBoxLayout(drawing);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(Plot, 1);
    middle->addWidget(DetailsTabs);

    Table = new QTableWidget(0, ComparisonColumnCount, this);
    QStringList headers;
    for (int c = 0; c < ComparisonColumnCount; ++c)
        headers << Text(ComparisonHeader(static_cast<TComparisonColumn>(c)));
    Table->setHorizontalHeaderLabels(headers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    // One line per rule, so that a screen of 768 lines shows most of them.
    Table->setWordWrap(false);
    Table->setTextElideMode(Qt::ElideMiddle);
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    for (int visual = 0; visual < static_cast<int>(std::size(LeadingColumns)); ++visual) {
        QHeaderView* header = Table->horizontalHeader();
        header->moveSection(header->visualIndex(static_cast<int>(LeadingColumns[visual])), visual);
    }
    // The rules in the page's order until the user sorts by a column.
    Table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The user may give the drawing or the table more of the height.
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(drawing);
    Splitter->addWidget(Table);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    layout->addWidget(Splitter, 1);
    // The current line is the one drawn and taken over, whether a click, the arrow keys or
    // the page keys made it current; a click on the current line draws it again.
    auto showLine = [this](int line) {
        if (FFilling) return;
        if (QTableWidgetItem* item = Table->item(line, 0)) ShowRow(item->data(Qt::UserRole).toInt());
    };
    connect(Table, &QTableWidget::cellClicked, this, [showLine](int line, int) { showLine(line); });
    connect(Table, &QTableWidget::currentCellChanged, this, [showLine](int line, int, int, int) { showLine(line); });

    auto* buttons = new QHBoxLayout;
    TakeOverButton = new QPushButton(QStringLiteral("In Entwurfsseite übernehmen"), this);
    PrintButton = new QPushButton(QStringLiteral("Drucken"), this);
    CopyButton = new QPushButton(QStringLiteral("In Zwischenablage"), this);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    for (QPushButton* button : {TakeOverButton, CopyParametersButton, PrintButton, CopyButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    ConnectGuarded(TakeOverButton, &QPushButton::clicked, this, [this] { TakeOver(); });
    ConnectGuarded(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
    ConnectGuarded(CopyButton, &QPushButton::clicked, this, [this] { CopyTable(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Within the work area of the screen it opens on, so that Qt's placement over the window
    // keeps the title bar on the screen.
    const QScreen* screen = parent != nullptr ? parent->screen() : QDialog::screen();
    resize(ClosedLoopDialogSize(screen->availableGeometry().size()));
    Recompute();
}

void TClosedLoopDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!FSplitterPlaced) {
        FSplitterPlaced = true;
        // The table takes what its lines need, the drawing keeps at least half the height.
        const int total = Splitter->height() - Splitter->handleWidth();
        const int drawing = std::max(total / 2, Splitter->widget(0)->minimumSizeHint().height());
        const int lines = Table->horizontalHeader()->height() + Table->verticalHeader()->length() +
                          Table->horizontalScrollBar()->sizeHint().height() + 2 * Table->frameWidth();
        const int table = std::max(Table->minimumSizeHint().height(), std::min(total - drawing, lines));
        Splitter->setSizes({total - table, table});
    }
    // Qt centres the dialog over the window, which may itself reach beyond the screen; the
    // frame is moved back into the work area, counting the frame a window manager is still
    // to add.
    const QRect area = screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.setSize(frame.size().expandedTo(size() + FrameAllowance));
    const QPoint inside(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft()) move(inside);
}

TProcessModel TClosedLoopDialog::SelectedModel() const {
    for (int i = 0; i < ProcessModelKindCount; ++i)
        if (ModelRB[i]->isChecked()) return FModels[i].Model;
    return {};
}

void TClosedLoopDialog::Recompute() {
    // The rule drawn stays drawn when the model or N changes.
    const std::optional<std::pair<std::string, TRuleKey>> shownKey =
        FShown >= 0 ? std::optional(std::pair(FRows[FShown].Method, FRows[FShown].Key)) : std::nullopt;
    const bool anyModel = std::any_of(ModelRB.begin(), ModelRB.end(), [](QRadioButton* b) { return b->isChecked(); });
    FRows = anyModel ? CompareRules(FPage, FValues, SelectedModel(), double(NEdit->Value()))
                     : std::vector<TRuleComparisonRow>{};
    // Today's rules and the optimum follow the page's rules, on the same model.
    FModern.Optimum.N = double(NEdit->Value());
    if (anyModel)
        for (TRuleComparisonRow& row : CompareModernRules(SelectedModel(), FPage.Controller, FModern))
            FRows.push_back(std::move(row));
    FRecommendation = Recommend(FRows, FModern.Optimum.MsMax);
    FShown = -1;
    FillTable();
    ShowRecommendation();
    int shown = PreferredRow(FRows);
    for (int i = 0; i < static_cast<int>(FRows.size()); ++i)
        if (shownKey && FRows[i].Method == shownKey->first && FRows[i].Key == shownKey->second &&
            FRows[i].Failure.empty())
            shown = i;
    ShowRow(shown);
    CopyButton->setEnabled(!FRows.empty());
}

void TClosedLoopDialog::FillTable() {
    // While the lines are refilled their current one means nothing; ShowRow follows.
    const QScopedValueRollback filling(FFilling, true);
    Table->setSortingEnabled(false);
    Table->setRowCount(static_cast<int>(FRows.size()));
    for (int r = 0; r < static_cast<int>(FRows.size()); ++r) {
        const TRuleComparisonRow& row = FRows[r];
        const bool unstable = row.Failure.empty() && !row.Check.Figures.Stable;
        for (int c = 0; c < ComparisonColumnCount; ++c) {
            const auto column = static_cast<TComparisonColumn>(c);
            auto* item = new TSortItem(Text(ComparisonCell(row, column)), ComparisonSortValue(row, column));
            if (c == 0) item->setData(Qt::UserRole, r);
            if (column == TComparisonColumn::Rule || column == TComparisonColumn::Stable)
                item->setToolTip(item->text());
            if (row.IsPageRule) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
                item->setBackground(QColor(255, 250, 205));
            }
            if (unstable)
                item->setForeground(QColor(220, 0, 0));
            else if (!row.Failure.empty())
                item->setForeground(QColor(128, 128, 128));
            if (column == TComparisonColumn::Robustness && item->text() == QStringLiteral("wenig robust"))
                item->setBackground(QColor(255, 215, 170));
            if (column == TComparisonColumn::Rule && r == FRecommendation.Row) {
                item->setBackground(QColor(200, 240, 200));
                item->setToolTip(item->text() + QStringLiteral("\nEmpfehlung: ") + Text(FRecommendation.Reason));
            }
            Table->setItem(r, c, item);
        }
        if (row.IsPageRule)
            Table->item(r, 0)->setToolTip(Table->item(r, 0)->text() +
                                          QStringLiteral("\nDie Einstellregel der Entwurfsseite"));
    }
    Table->setSortingEnabled(true);
    Table->resizeColumnsToContents();
    for (auto [column, widest] :
         {std::pair{TComparisonColumn::Rule, RuleColumnWidth}, std::pair{TComparisonColumn::Stable, StableColumnWidth}})
        Table->setColumnWidth(static_cast<int>(column), std::min(Table->columnWidth(static_cast<int>(column)), widest));
}

void TClosedLoopDialog::ShowRow(int row) {
    FShown = row >= 0 && row < static_cast<int>(FRows.size()) && FRows[row].Failure.empty() ? row : -1;
    {
        const QScopedValueRollback filling(FFilling, true);
        Table->clearSelection();
        for (int line = 0; line < Table->rowCount(); ++line)
            if (Table->item(line, 0)->data(Qt::UserRole).toInt() == FShown) Table->selectRow(line);
    }
    // Today's rules and the optimum have no method on the page: their values are copied.
    const bool pageMethod = FShown >= 0 && FRows[FShown].Method.empty();
    TakeOverButton->setEnabled(pageMethod);
    TakeOverButton->setToolTip(FShown >= 0 && !pageMethod
                                   ? Text("Die Entwurfsseite hat kein Verfahren „" + FRows[FShown].Method +
                                          "“; „Parameter kopieren“ kopiert die Werte in allen Reglerformen.")
                                   : QString());
    PrintButton->setEnabled(FShown >= 0);
    ShowForms();
    Plot->SetLoop(FShown >= 0 ? &FRows[FShown].Check : nullptr,
                  FShown >= 0 ? FRows[FShown].Name + " – " + ProcessModelName(SelectedModel().Kind) : std::string());
    ShowFigures();
}

void TClosedLoopDialog::ShowFigures() {
    if (FShown < 0) {
        FiguresLabel->setText(FRows.empty()
                                  ? QStringLiteral("Kein Prozessmodell verfügbar: erst die Analyse durchführen.")
                                  : QStringLiteral("Keine Einstellregel mit allen Kennwerten."));
        return;
    }
    const TRuleComparisonRow& row = FRows[FShown];
    using C = TComparisonColumn;
    auto cellOf = [&](C column) { return Text(ComparisonCell(row, column)).toHtmlEscaped(); };
    QString text = QStringLiteral("<b>%1</b>: KR = %2, TN = %3, TV = %4, N = %5")
                       .arg(Text(row.Name).toHtmlEscaped(), cellOf(C::KR), cellOf(C::TN), cellOf(C::TV),
                            Text(FigureText(double(NEdit->Value()))));
    if (!row.Check.Figures.Stable)
        text += QStringLiteral("<br><font color=\"#dc0000\"><b>Der Regelkreis ist instabil.</b></font>");
    else
        text += QStringLiteral("<br>Überschwingen %1 %, Anstiegszeit (10–90 %) %2, Ausregelzeit ±2 % %3, ±5 % %4, "
                               "bleibende Regelabweichung %5")
                    .arg(cellOf(C::Overshoot), cellOf(C::RiseTime), cellOf(C::Settling2), cellOf(C::Settling5),
                         cellOf(C::RemainingError)) +
                QStringLiteral("<br>IAE Führung %1, IAE Störung %2, größte Abweichung nach der Störung %3")
                    .arg(cellOf(C::IaeSetPoint), cellOf(C::IaeDisturbance), cellOf(C::PeakDisturbance));
    text += QStringLiteral("<br>Amplitudenreserve %1, Phasenreserve %2°, Totzeitreserve %3, Ms %4")
                .arg(cellOf(C::GainMargin), cellOf(C::PhaseMargin), cellOf(C::DelayMargin), cellOf(C::Ms));
    if (row.Check.Figures.Stable && WeaklyRobust(row.Check.Figures))
        text += QStringLiteral(" – <font color=\"#b45000\"><b>wenig robust</b></font>");
    if (!row.Note.empty()) text += QStringLiteral("<br>") + Text(row.Note).toHtmlEscaped();
    text += AsRunText();
    FiguresLabel->setText(text);
}

void TClosedLoopDialog::TakeOver() {
    if (FShown < 0 || !FRows[FShown].Method.empty()) return;
    FTakeOver(FRows[FShown].Page);
    FPage = FRows[FShown].Page;
    const TRuleKey key = FRows[FShown].Key;
    for (TRuleComparisonRow& row : FRows) row.IsPageRule = row.Method.empty() && row.Key == key;
    const int shown = FShown;
    FillTable();
    ShowRow(shown);
}

void TClosedLoopDialog::CopyTable() {
    zx::SetClipboardText(ComparisonTableText(FRows));
}

void TClosedLoopDialog::Print() {
    if (FShown < 0) return;
    // The table as the dialog shows it: its columns in their order, its lines as sorted.
    TPrintedTable table;
    const QHeaderView* header = Table->horizontalHeader();
    for (int visual = 0; visual < ComparisonColumnCount; ++visual)
        table.Headers << Table->horizontalHeaderItem(header->logicalIndex(visual))->text();
    for (int line = 0; line < Table->rowCount(); ++line) {
        QStringList cells;
        for (int visual = 0; visual < ComparisonColumnCount; ++visual)
            cells << Table->item(line, header->logicalIndex(visual))->text();
        table.Lines.push_back(cells);
        table.Bold.push_back(FRows[Table->item(line, 0)->data(Qt::UserRole).toInt()].IsPageRule);
    }
    const TLoopCheck& check = FRows[FShown].Check;
    const std::string title = FRows[FShown].Name + " – " + ProcessModelName(SelectedModel().Kind);
    PrintSheet(QStringLiteral("Loopsmith Regelkreis"), this, [&](QPainter& painter) {
        PrintClosedLoop(
            painter,
            [&](QPainter& target, const QRect& rect) {
                zx::platform::TZXQtCanvas canvas(target);
                zx::TZXGraphic graphic(canvas, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
                canvas.Font.Name = "ARIAL";
                graphic.SetMinFontSize(8);
                graphic.MinFontSizeSet = true;
                // On paper the plot object draws into its own area at the top of the sheet;
                // the loop takes the part of it that the printout gives the drawing.
                const float bottom = graphic.PixelToPageY(rect.bottom() + 1);
                DrawClosedLoop(graphic, canvas, check, title, 0.0f, bottom, 1.0f, 1.0f - bottom);
            },
            FiguresLabel->text(), table);
    });
}

} // namespace loopsmith
