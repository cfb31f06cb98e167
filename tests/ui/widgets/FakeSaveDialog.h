// Test double for the save dialog: it records what it was asked and answers with a chosen
// path or as a user who cancels.
#pragma once

#include "ui/widgets/ZXFileDlg.h"

#include <optional>
#include <string>
#include <vector>

namespace zx::test {

// Installs itself for its lifetime and restores the previous service afterwards.
class FakeSaveDialog : public ISaveDialogService {
public:
    explicit FakeSaveDialog(std::optional<std::string> answer)
        : Answer(std::move(answer)), FPrevious(SetSaveDialogService(this)) {}
    ~FakeSaveDialog() override { SetSaveDialogService(FPrevious); }

    std::optional<std::string> Execute(QWidget* owner, const TSaveDialogRequest& request) override {
        Owners.push_back(owner);
        Requests.push_back(request);
        return Answer;
    }

    std::optional<std::string> Answer;
    std::vector<TSaveDialogRequest> Requests;
    std::vector<QWidget*> Owners;

private:
    ISaveDialogService* FPrevious;
};

} // namespace zx::test
