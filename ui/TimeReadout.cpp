#include "ui/TimeReadout.h"

#include "common/ZXFormat.h"
#include "page/TimeFieldFormat.h"
#include "ui/widgets/zxcomps.h"

namespace loopsmith {

void ShowTimeReadout(zx::TRealEdit* edit, long double time, const zx::TSingleList& times) {
    edit->SetValue(time);
    const std::string format = TimeFieldFormat(edit->Format(), time, SampleStepAt(times, time));
    if (format != edit->Format()) edit->setText(QString::fromStdString(zx::TrimBlanks(zx::FormatValue(format, time))));
}

} // namespace loopsmith
