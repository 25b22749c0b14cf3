// The command list box: the 1024-character limit on what the user types or pastes (a line break counts two),
// lines in and out as Windows-1252, and edits told apart from the program's own changes.

#include "titling/widgets/commandlistbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

void taper(QWidget* w, const QString& texte) {
    for (const QChar c : texte) {
        QKeyEvent key(QEvent::KeyPress, c == '\n' ? Qt::Key_Return : 0, Qt::NoModifier, c == '\n' ? "\r" : QString(c));
        QApplication::sendEvent(w, &key);
    }
}

TEST(BoiteCommandes, TypingAndPastingStopAtTheLimit) {
    BoiteCommandes boite;
    int editions = 0;
    QObject::connect(&boite, &BoiteCommandes::edited, [&] { ++editions; });
    // 1020 characters: two lines of 509 and a line break (2).
    boite.insertPlainText(QString(509, 'A') + '\n' + QString(509, 'B'));
    ASSERT_EQ(boite.Longueur(), 1020);
    taper(&boite, "CDEFG");
    EXPECT_EQ(boite.Longueur(), 1024);
    EXPECT_TRUE(boite.toPlainText().endsWith("BCDEF"));
    // A line break no longer fits either.
    taper(&boite, "\n");
    EXPECT_EQ(boite.Longueur(), 1024);
    EXPECT_EQ(boite.Lignes().size(), 2);
    EXPECT_GT(editions, 0);

    // A paste in the middle keeps what fits and drops the rest of it; the text after it stays.
    boite.clear();
    boite.insertPlainText(QString(1000, 'x') + "END");
    QTextCursor curseur = boite.textCursor();
    curseur.setPosition(10);
    boite.setTextCursor(curseur);
    boite.insertPlainText(QString(100, 'P'));
    EXPECT_EQ(boite.Longueur(), 1024);
    EXPECT_EQ(boite.toPlainText().mid(10, 22), QString(21, 'P') + 'x');
    EXPECT_TRUE(boite.toPlainText().endsWith("END"));
}

TEST(BoiteCommandes, TheProgramsLinesAreNoEditAndAreShownWhole) {
    BoiteCommandes boite;
    int editions = 0;
    QObject::connect(&boite, &BoiteCommandes::edited, [&] { ++editions; });
    const QList<QByteArray> lignes{"RT=Caf\xE9", "", "  ", QByteArray(1500, 'L')};
    boite.SetLignes(lignes);
    EXPECT_EQ(editions, 0);
    EXPECT_EQ(boite.Lignes(), lignes);
    EXPECT_EQ(boite.toPlainText().left(7), QString::fromUtf8("RT=Café"));
    EXPECT_EQ(boite.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(boite.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

} // namespace
