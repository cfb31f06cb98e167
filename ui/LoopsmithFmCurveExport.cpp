// The curve export: the four items of "Kurve speichern" write one recorded or normalised
// signal with its time axis as a SIM file.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/ZXFileDlg.h"
#include "common/ZXProjInfo.h"
#include "common/ZXServices.h"

namespace loopsmith {

void TForm1::Eingangssignaloriginal1Click(QAction* Sender) {
    const bool normalised = Sender == Eingangssignalnormiert1 || Sender == Ausgangssignalnormiert1;
    const zx::TSingleList& times = normalised ? TimeNormList : TimeList;
    const zx::TSingleList* values = nullptr;
    if (Sender == Eingangssignaloriginal1)
        values = &InList;
    else if (Sender == Ausgangssignaloriginal1)
        values = &OutList;
    else if (Sender == Eingangssignalnormiert1)
        values = &InNormList;
    else if (Sender == Ausgangssignalnormiert1)
        values = &OutNormList;
    else
        return;

    // A file of header lines alone would pose as an exported curve: without samples in the
    // recording or in the chosen signal there is nothing to export.
    if (TimeList.Count() == 0 || times.Count() == 0) {
        zx::ShowMessage({"Es liegen keine Daten vor.", "Loopsmith", zx::TMsgIcon::Error, false, this});
        return;
    }
    // Every export starts afresh: no remembered name, project information from the options.
    std::string fileName = "*.SIM";
    zx::TProjectInfo info;
    zx::SaveSimFile(this, times, *values, true, info, fileName);
}

} // namespace loopsmith
