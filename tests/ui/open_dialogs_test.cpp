// Cancelling every open box at once, on Qt's offscreen platform: a modal box's exec() returns as if cancelled
// (so the code that asked reads a "no"), a non-modal one goes, a hidden one is left alone.

#include "ui/widgets/open_dialogs.h"

#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(OpenDialogsTest, ModalAndNonModalBoxesAreCancelledAndHiddenOnesLeftAlone) {
    QDialog shown;
    shown.show();
    QDialog hidden;
    QMessageBox question(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::Yes);
    int closed = -1;
    QTimer::singleShot(0, [&] { closed = rejectOpenDialogs(); });
    // Should nothing cancel it, the box answers yes by itself later: the test fails instead of hanging.
    QTimer::singleShot(10000, &question, [&] { question.done(QMessageBox::Yes); });
    const int answer = question.exec();
    EXPECT_NE(answer, QMessageBox::Yes);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.result(), QDialog::Rejected);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(rejectOpenDialogs(), 0);
}

} // namespace
