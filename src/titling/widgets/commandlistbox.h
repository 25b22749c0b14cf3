#pragma once
// A multi-line box of encoder commands, one per line: no word wrap, a horizontal scroll bar, and at most
// 1024 characters typed or pasted (a line break counts two, as the stored CR LF does). Texts are
// Windows-1252 lines at its boundary.

#include <QByteArray>
#include <QList>
#include <QPlainTextEdit>

class CommandListBox : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int MaxLength = 1024;

    explicit CommandListBox(QWidget* parent = nullptr);

    QList<QByteArray> Lines() const;
    // Shows lines set by the program: no edited() for it, and no length limit (as a stored list is shown).
    void SetLines(const QList<QByteArray>& lines);
    // Characters of the text, each line break counted as two.
    int Length() const;

signals:
    // The user changed the text.
    void edited(const QList<QByteArray>& lines);

private:
    void Limit();

    bool byProgram_ = false;
    int position_ = 0; // the last change: where, and how many characters it added
    int added_ = 0;
};
