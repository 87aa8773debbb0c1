#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>

class QGroupBox;
class QPushButton;

namespace platform {
class Profile;
}

namespace routing {

class CColourPicker;

// The line-colour dialog, "Change Line Color" (object name kDialogId): a
// colour button for each of the twelve link-line colours of section
// "LineColors", in two group boxes, and OK, Default and Cancel. Its items are
// placed in dialog units of its font ("System" 10). It works on copies of the
// colours and writes them to the profile only on OK.
class CLineColourDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 168;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kDefaultId = 1009;

    // One colour button: its id, text, top-left corner in dialog units (each
    // is 50 x 14) and the profile key of its line.
    struct LineButton
    {
        int id;
        const char* text;
        QPoint units;
        const char* key;
    };
    static const std::array<LineButton, 12> kLineButtons;

    explicit CLineColourDialog(platform::Profile& profile, QWidget* parent = nullptr);

    // The item with that id (a colour button or OK, Default, Cancel), or null.
    QWidget* DialogItem(int id) const;
    CColourPicker* Picker(int id) const;
    QGroupBox* InnerLineGroup() const { return innerLine_; }
    QGroupBox* BoxLineGroup() const { return boxLine_; }

    // The dialog's copies, in the order of settings::profile::kLineColors.
    const std::array<int, 12>& Colours() const { return colours_; }

private:
    void OnDefault();
    void OnOk();

    platform::Profile& profile_;
    std::array<int, 12> colours_{};
    std::array<CColourPicker*, 12> pickers_{}; // in the order of kLineButtons
    QGroupBox* innerLine_ = nullptr;
    QGroupBox* boxLine_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* default_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// cmd::LineColour ("Change &Line Color..."): runs the dialog modally over the
// parent. setModalBusy(true) is called before it opens and
// setModalBusy(false) after it closed. Returns the dialog's result
// (QDialog::Accepted after OK). The caller then reads the colours again
// and redraws, whatever the result.
using ModalBusy = std::function<void(bool busy)>;
int RunLineColourDialog(QWidget* parent, platform::Profile& profile, const ModalBusy& setModalBusy);

// Answers the open dialog in place of the user (tests only): called with the
// shown dialog while modalBusy is set; its return is the result. An empty
// answer gives the dialog back to the user.
using LineColourAnswer = std::function<int(CLineColourDialog& dialog)>;
void SetLineColourAnswerForTests(LineColourAnswer answer);

} // namespace routing
