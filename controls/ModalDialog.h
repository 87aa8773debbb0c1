#pragma once

#include <QDialog>
#include <functional>

namespace controls {

// Told true before a modal dialog opens and false after it closed; the main
// window keeps its modalBusy flag with it.
using ModalBusy = std::function<void(bool busy)>;

// Runs a dialog modally between the two busy calls. When the tests have set
// an answer, the dialog is only shown and the answer gives its result, so no
// test ever blocks on it.
template <typename Dialog>
int RunModal(Dialog& dialog, const ModalBusy& setModalBusy,
             const std::function<int(Dialog&)>& testAnswer)
{
    if (setModalBusy)
        setModalBusy(true);
    int result = 0;
    if (testAnswer) {
        dialog.show();
        result = testAnswer(dialog);
    } else {
        result = dialog.exec();
    }
    if (setModalBusy)
        setModalBusy(false);
    return result;
}

} // namespace controls
