#pragma once

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "platform/Folders.h"
#include "resources/Geometry.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace shelltest {

inline QPoint Centre(const geometry::Rect& rect)
{
    return {rect.Centre().x, rect.Centre().y};
}

// The card's calls that set something, reads left out: how often a paint
// reads the card is no part of a gesture.
inline QStringList Setters(const testsupport::RecordingCard& card)
{
    QStringList setters;
    for (const QString& call : card.Calls())
        if (!call.startsWith("_Get") && !call.startsWith("_WFGet") && !call.startsWith("_i") &&
            !call.startsWith("DLLGetVer"))
            setters << call;
    return setters;
}

// Closes whatever pop-up menu opens next, so exec() returns.
inline void CloseNextPopup(QString* seen)
{
    QTimer::singleShot(50, [seen] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (seen)
                *seen = popup->metaObject()->className();
            popup->close();
        }
    });
}

// The main window on a recording card, started as the panel starts it; a
// test class of the window derives from it and calls Reset() in its init().
class PanelFixture : public QObject
{
protected:
    std::unique_ptr<testsupport::RecordingCard> card;

    std::unique_ptr<app::PanelWindow> Start(int kind, const QStringList& arguments = {},
                                            int cards = 1)
    {
        testsupport::WriteMachineKey(kind);
        card = std::make_unique<testsupport::RecordingCard>(cards);
        auto window = std::make_unique<app::PanelWindow>(card->Api(), arguments);
        if (!window->Initialise())
            return nullptr;
        return window;
    }

    // A fresh profile and no program data, as on a first start.
    static void Reset()
    {
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
    }
};

} // namespace shelltest
