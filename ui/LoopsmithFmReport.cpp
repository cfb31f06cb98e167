// "Bericht speichern …" beside "Kurve speichern": the report of the loop on the pages, about the rule the page "Entwurf" has chosen, written as the command line writes
// its reports (PDF or HTML by the name's ending).
#include "ui/LoopsmithFm.h"

#include "analysis/AnalysisFields.h"
#include "closedloop/ModelChoice.h"
#include "common/ZXServices.h"
#include "report/ReportFile.h"
#include "ui/widgets/ZXFileDlg.h"

#include <QLabel>
#include <QLineEdit>

namespace loopsmith {
namespace {} // namespace

TLoopReportData TForm1::ReportData() {
    using F = TPageField;
    TLoopReportData data;
    // The status panel names a loaded file as "name: n Werte"; a run's record has no name.
    const QString source = RecordSourcePanel->text();
    data.Title = source.isEmpty() ? std::string("Simulation") : source.left(source.lastIndexOf(':')).toStdString();
    data.Date = GermanDate();
    data.Samples = TimeList.Count();
    const auto text = [this](F field) { return PageModel().Fields().Text(field); };
    data.tStart = text(F::tStartEdit);
    data.tEnd = text(F::tEndEdit);
    data.InOffset = text(F::InOffsetEdit);
    data.OutOffset = text(F::OutOffsetEdit);
    const TDesignPageState page = DesignPageState();
    data.Type = page.Process;
    data.TypeByHand = true;
    data.Original = ReportCurveOf(TimeList, InList, OutList);
    data.Normalised = ReportCurveOf(TimeNormList, InNormList, OutNormList);
    // A reverse-acting process's fields hold the gains of its mirrored output; the report
    // gives the process's own, and its controllers' KR, with their sign.
    const bool reverse = PageModel().ReverseActing();
    for (const TAnalysisFieldSpec& result : AnalysisFieldTable()) {
        const auto field = static_cast<F>(result.Field);
        const bool gain = field == F::KSEdit || field == F::KISEdit;
        if (PageModel().Fields().IsEnabled(field))
            data.Characteristics.emplace_back(FieldKey(field),
                                              reverse && gain ? NegatedFieldText(text(field)) : text(field));
    }
    const TCharacteristics values = PageModel().Characteristics();
    data.Model = ChooseModel(page.Process, values, std::nullopt);
    data.DerivativeFilter = DefaultDerivativeFilter;
    if (data.Model->Available()) data.Rows = CompareRules(page, values, data.Model->Model, data.DerivativeFilter);
    if (reverse)
        for (TRuleComparisonRow& row : data.Rows) ActInReverse(row);
    data.ChosenHeading = "Regel der Entwurfsseite";
    data.ChosenReason = "wie auf der Seite \u201eEntwurf\u201c gewählt.";
    for (std::size_t i = 0; i < data.Rows.size(); ++i)
        if (data.Rows[i].IsPageRule && data.Rows[i].Failure.empty()) data.Chosen = static_cast<int>(i);
    if (data.Chosen < 0 && data.Model->Available())
        data.ChosenReason = "Die Regel der Seite \u201eEntwurf\u201c hat mit diesen Kennwerten keinen Regelkreis.";
    return data;
}

void TForm1::ReportButtonClick() {
    if (TimeList.Count() == 0) {
        zx::ShowMessage({"Es liegen keine Daten vor.", "Loopsmith", zx::TMsgIcon::Error, false, this});
        return;
    }
    const std::optional<std::string> file =
        zx::SaveDialogService().Execute(this, {"Bericht.pdf", "Bericht als PDF oder HTML", "*.pdf *.html"});
    if (!file) return;
    // A name without one of the two endings gets the PDF's.
    const std::string path = ReportFormat(*file) ? *file : *file + ".pdf";
    const TReportWritten written = WriteLoopReport(ReportData(), FPageModel.get(), path);
    if (!written.Error.empty()) {
        zx::ShowMessage({written.Error, "Loopsmith", zx::TMsgIcon::Error, false, this});
        return;
    }
    SetStatusText(QStringLiteral("Bericht gespeichert: %1").arg(QString::fromStdString(written.Path)));
}

} // namespace loopsmith
