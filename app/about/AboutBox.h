#pragma once

#include <QDialog>
#include <QRect>
#include <functional>

class QPushButton;

namespace app {

class CreditsPanel;
class CHyperLink;

// Dialog 220, "About Wirefield": the credits panel, two web links and OK.
// Its items are placed in dialog units of its font ("System" 10).
class CAboutDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 220;
    static constexpr int kOkId = 1;
    static constexpr int kCreditsId = 1011;
    static constexpr int kSupportLinkId = 1013;
    static constexpr int kHomeLinkId = 1014;

    // The credits script: the logo, a blank line, the version, then the
    // rights notice.
    static const QString kCredits;
    static const QString kHomeAddress;
    static const QString kSupportAddress;

    explicit CAboutDialog(QWidget* parent = nullptr);

    // The item of the dialog with that identifier, or null.
    QWidget* DialogItem(int id) const;
    CreditsPanel* Credits() const { return credits_; }
    CHyperLink* Link(int id) const;
    QPushButton* OkButton() const { return ok_; }

private:
    CreditsPanel* credits_ = nullptr;
    CHyperLink* homeLink_ = nullptr;
    CHyperLink* supportLink_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The About command (cmd::About): shows the About box modally over the parent.
// setModalBusy(true) is called before the box opens and setModalBusy(false)
// after it closed, so the main window's modalBusy holds while it is open.
// Returns the dialog's result (QDialog::Accepted after OK).
class AboutBox
{
public:
    using ModalBusy = std::function<void(bool busy)>;
    // Answers the open box in place of the user (tests only): called with
    // the shown dialog while modalBusy is set; its return is the result.
    using Answer = std::function<int(CAboutDialog& dialog)>;

    static int Run(QWidget* parent, const ModalBusy& setModalBusy);
    // An empty answer gives the box back to the user.
    static void SetAnswerForTests(Answer answer);
};

} // namespace app
