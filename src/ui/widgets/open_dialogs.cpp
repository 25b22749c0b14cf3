#include "ui/widgets/open_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int rejectOpenDialogs() {
    // Guarded pointers: closing one dialog may delete another (a box owned by a dialog).
    QList<QPointer<QDialog>> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) shown.append(dialog);
    int closed = 0;
    for (const QPointer<QDialog>& dialog : shown) {
        if (!dialog || !dialog->isVisible()) continue;
        dialog->done(QDialog::Rejected);
        ++closed;
    }
    return closed;
}
