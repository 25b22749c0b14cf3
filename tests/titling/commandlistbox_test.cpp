// The command list box: the 1024-character limit on what the user types or pastes (a line break counts two),
// lines in and out as Windows-1252, and edits told apart from the program's own changes.

#include "titling/widgets/commandlistbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, c == '\n' ? Qt::Key_Return : 0, Qt::NoModifier, c == '\n' ? "\r" : QString(c));
        QApplication::sendEvent(w, &key);
    }
}

TEST(CommandListBox, TypingAndPastingStopAtTheLimit) {
    CommandListBox box;
    int editions = 0;
    QObject::connect(&box, &CommandListBox::edited, [&] { ++editions; });
    // 1020 characters: two lines of 509 and a line break (2).
    box.insertPlainText(QString(509, 'A') + '\n' + QString(509, 'B'));
    ASSERT_EQ(box.Length(), 1020);
    typeText(&box, "CDEFG");
    EXPECT_EQ(box.Length(), 1024);
    EXPECT_TRUE(box.toPlainText().endsWith("BCDEF"));
    // A line break no longer fits either.
    typeText(&box, "\n");
    EXPECT_EQ(box.Length(), 1024);
    EXPECT_EQ(box.Lines().size(), 2);
    EXPECT_GT(editions, 0);

    // A paste in the middle keeps what fits and drops the rest of it; the text after it stays.
    box.clear();
    box.insertPlainText(QString(1000, 'x') + "END");
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(10);
    box.setTextCursor(cursor);
    box.insertPlainText(QString(100, 'P'));
    EXPECT_EQ(box.Length(), 1024);
    EXPECT_EQ(box.toPlainText().mid(10, 22), QString(21, 'P') + 'x');
    EXPECT_TRUE(box.toPlainText().endsWith("END"));
}

TEST(CommandListBox, TheProgramsLinesAreNoEditAndAreShownWhole) {
    CommandListBox box;
    int editions = 0;
    QObject::connect(&box, &CommandListBox::edited, [&] { ++editions; });
    const QList<QByteArray> lines{"RT=Caf\xE9", "", "  ", QByteArray(1500, 'L')};
    box.SetLines(lines);
    EXPECT_EQ(editions, 0);
    EXPECT_EQ(box.Lines(), lines);
    EXPECT_EQ(box.toPlainText().left(7), QString::fromUtf8("RT=Café"));
    EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

} // namespace
