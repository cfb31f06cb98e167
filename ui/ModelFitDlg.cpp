#include "ui/ModelFitDlg.h"

#include "closedloop/ComparisonTable.h"
#include "common/ZXFormat.h"
#include "ui/EventGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace loopsmith {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// "1.3 ± 0.00046", or the value alone where the uncertainty is not known.
QString ParameterText(double value, const std::optional<TFitModelParameters>& uncertainty,
                      double TFitModelParameters::*field) {
    std::string text = FigureText(value);
    if (uncertainty) text += " ± " + FigureText((*uncertainty).*field);
    return Text(text);
}

enum TColumn { ColModel, ColGain, ColT1, ColT2, ColTt, ColFit, ColRmse, ColumnCount };

// At most this many points of a curve are drawn: a pixel column holds no more anyway.
constexpr std::size_t DrawnPoints = 2000;

} // namespace

TModelFitPlot::TModelFitPlot(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 260);
    setAutoFillBackground(false);
}

void TModelFitPlot::Show(std::span<const float> time, std::span<const float> output, const TModelFit* model) {
    FTime.assign(time.begin(), time.end());
    FOutput.assign(output.begin(), output.end());
    FModel.clear();
    FLargestResidual = 0.0;
    if (model && model->Ok) {
        for (float t : time) FModel.push_back(static_cast<float>(model->Response(t)));
        for (std::size_t i = 0; i < FOutput.size(); ++i)
            FLargestResidual = std::max(FLargestResidual, std::abs(double(FOutput[i]) - FModel[i]));
    }
    update();
}

void TModelFitPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (FTime.size() < 2) return;
    const double t0 = FTime.front(), t1 = FTime.back() > FTime.front() ? FTime.back() : FTime.front() + 1.0;
    double low = *std::min_element(FOutput.begin(), FOutput.end());
    double high = *std::max_element(FOutput.begin(), FOutput.end());
    for (float m : FModel) {
        low = std::min(low, double(m));
        high = std::max(high, double(m));
    }
    if (!(high > low)) high = low + 1.0;
    const QRectF area = QRectF(rect()).adjusted(48, 8, -8, -20);
    const QRectF top(area.left(), area.top(), area.width(), area.height() * 0.7);
    const QRectF bottom(area.left(), top.bottom() + 8, area.width(), area.bottom() - top.bottom() - 8);
    const std::size_t stride = std::max<std::size_t>(1, FTime.size() / DrawnPoints);
    auto x = [&](double t) { return area.left() + (t - t0) / (t1 - t0) * area.width(); };
    auto curve = [&](const QRectF& box, double from, double to, auto value) {
        QPainterPath path;
        for (std::size_t i = 0; i < FTime.size(); i += stride) {
            const QPointF p(x(FTime[i]), box.bottom() - (value(i) - from) / (to - from) * box.height());
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.drawPath(path);
    };
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(top);
    painter.drawRect(bottom);
    painter.drawText(QRectF(0, top.top(), 46, 16), Qt::AlignRight, Text(FigureText(high)));
    painter.drawText(QRectF(0, top.bottom() - 16, 46, 16), Qt::AlignRight, Text(FigureText(low)));
    painter.drawText(QRectF(area.left(), area.bottom() + 2, 120, 16), Qt::AlignLeft, Text(FigureText(t0) + " s"));
    painter.drawText(QRectF(area.right() - 120, area.bottom() + 2, 120, 16), Qt::AlignRight,
                     Text(FigureText(t1) + " s"));
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    curve(top, low, high, [&](std::size_t i) { return double(FOutput[i]); });
    if (FModel.empty()) return;
    painter.setPen(QPen(Qt::red, 2));
    curve(top, low, high, [&](std::size_t i) { return double(FModel[i]); });
    // The residual, symmetric about its zero line.
    const double r = FLargestResidual > 0.0 ? FLargestResidual : 1.0;
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(QPointF(bottom.left(), bottom.center().y()), QPointF(bottom.right(), bottom.center().y()));
    painter.setPen(QPen(Qt::blue, 1));
    curve(bottom, -r, r, [&](std::size_t i) { return double(FOutput[i]) - FModel[i]; });
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, bottom.top(), 46, 16), Qt::AlignRight, Text("±" + FigureText(r)));
    painter.drawText(bottom.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Residuum"));
}

TModelFitDialog::TModelFitDialog(const TModelFits& fits, std::span<const float> time, std::span<const float> output,
                                 std::function<void(const TCharacteristicValues&)> takeOver, QWidget* parent)
    : QDialog(parent), FFits(fits), FTime(time.begin(), time.end()), FOutput(output.begin(), output.end()),
      FTakeOver(std::move(takeOver)) {
    setWindowTitle(QStringLiteral("Modell anpassen"));
    auto* layout = new QVBoxLayout(this);

    Table = new QTableWidget(FitModelKindCount, ColumnCount, this);
    Table->setHorizontalHeaderLabels({QStringLiteral("Modell"), QStringLiteral("KS bzw. KIS"), QStringLiteral("T1 / s"),
                                      QStringLiteral("T2 / s"), QStringLiteral("Tt / s"), QStringLiteral("Fit / %"),
                                      QStringLiteral("RMSE")});
    Table->verticalHeader()->hide();
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < FitModelKindCount; ++row) {
        const TModelFit& m = FFits.Models[row];
        const bool best = FFits.Best && *FFits.Best == m.Kind;
        auto set = [&](int column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            if (best) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            if (!m.Ok) item->setFlags(item->flags() & ~Qt::ItemIsSelectable & ~Qt::ItemIsEnabled);
            Table->setItem(row, column, item);
        };
        set(ColModel, Text(std::string(FitModelName(m.Kind)) + (best ? " (bestes)" : "")));
        if (!m.Ok) {
            set(ColGain, Text(m.Failure));
            continue;
        }
        const TFitModelParameters& p = m.Parameters;
        set(ColGain, ParameterText(p.Gain, m.Uncertainty, &TFitModelParameters::Gain));
        set(ColT1, m.Kind == TFitModelKind::ITt ? QStringLiteral("–")
                                                : ParameterText(p.T1, m.Uncertainty, &TFitModelParameters::T1));
        set(ColT2, m.Kind == TFitModelKind::PT2Tt ? ParameterText(p.T2, m.Uncertainty, &TFitModelParameters::T2)
                                                  : QStringLiteral("–"));
        set(ColTt, ParameterText(p.Tt, m.Uncertainty, &TFitModelParameters::Tt));
        set(ColFit, Text(zx::FormatValue("%.1f", m.FitPercent)));
        set(ColRmse, Text(FigureText(m.Rmse)));
    }
    Table->resizeColumnsToContents();
    Table->setMinimumHeight(Table->horizontalHeader()->height() + 4 * Table->rowHeight(0) + 6);
    layout->addWidget(Table);

    std::string note = FFits.Ok ? SuggestProcessType(FFits).Text() : "Keine Modellanpassung: " + FFits.Failure;
    if (FFits.GlitchesDropped > 0)
        note += (note.empty() ? "" : "; ") + std::to_string(FFits.GlitchesDropped) + " einzelne Ausreißer ausgelassen";
    SuggestionLabel = new QLabel(Text(note), this);
    layout->addWidget(SuggestionLabel);

    Plot = new TModelFitPlot(this);
    layout->addWidget(Plot, 1);
    ValuesLabel = new QLabel(this);
    ValuesLabel->setWordWrap(true);
    layout->addWidget(ValuesLabel);

    auto* buttons = new QHBoxLayout;
    TakeOverButton = new QPushButton(QStringLiteral("Kennwerte übernehmen"), this);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    buttons->addStretch();
    buttons->addWidget(TakeOverButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    ConnectGuarded(close, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(TakeOverButton, &QPushButton::clicked, this, [this] {
        if (FCharacteristics.Ok) FTakeOver(FCharacteristics.Values);
    });
    connect(Table, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto rows = Table->selectionModel()->selectedRows();
        if (!rows.isEmpty() && rows.front().row() != FChosen) ChooseModel(rows.front().row());
    });
    ChooseModel(FFits.Best ? static_cast<int>(*FFits.Best) : -1);
    resize(820, 640);
}

void TModelFitDialog::ChooseModel(int index) {
    FChosen = index >= 0 && index < FitModelKindCount && FFits.Models[index].Ok ? index : -1;
    const TModelFit* model = FChosen >= 0 ? &FFits.Models[FChosen] : nullptr;
    if (FChosen >= 0) Table->selectRow(FChosen);
    Plot->Show(FTime, FOutput, model);
    FCharacteristics = model ? ValuesOfModel(*model, FFits.RecordSpan) : TModelCharacteristics{};
    TakeOverButton->setEnabled(FCharacteristics.Ok);
    if (!FCharacteristics.Ok) {
        ValuesLabel->setText(QStringLiteral("Kein Modell angepasst."));
        return;
    }
    const TCharacteristicValues& v = FCharacteristics.Values;
    std::string text = "Kennwerte am Modell " + std::string(FitModelName(model->Kind)) + ":";
    const std::pair<const char*, std::optional<double>> values[] = {
        {"KS", v.KS}, {"KIS", v.KIS},    {"TΣ", v.TSum},    {"Tu", v.Tu},      {"Tg", v.Tg}, {"T1", v.T1},
        {"Tt", v.Tt}, {"T(10%)", v.T10}, {"T(50%)", v.T50}, {"T(90%)", v.T90}, {"T", v.Ta},
    };
    const char* separator = " ";
    for (const auto& [name, value] : values) {
        if (!value) continue;
        text += separator + std::string(name) + " = " + FigureText(*value);
        separator = ", ";
    }
    if (v.n > 0) text += ", n = " + std::to_string(v.n);
    ValuesLabel->setText(Text(text));
}

} // namespace loopsmith
