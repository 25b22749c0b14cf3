/*
 * Keeps a plain-text box of command lines within MaxLength. contentsChange records where the
 * user's last change starts and how much it adds. textChanged then trims that insertion and emits
 * edited with the Windows-1252 lines. byProgram_ silences both handlers while SetLines or the
 * trimming itself changes the text, so changes made by the program neither emit edited nor get
 * cut.
 */
#include "titling/widgets/commandlistbox.h"

#include "core/cp1252.h"
#include "titling/command_lists.h"

#include <QTextBlock>
#include <QTextCursor>

CommandListBox::CommandListBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (byProgram_) return;
        position_ = position;
        added_ = added;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (byProgram_) return;
        Limit();
        emit edited(Lines());
    });
}

QList<QByteArray> CommandListBox::Lines() const {
    return LinesOf(cp1252::fromUnicode(toPlainText()));
}

void CommandListBox::SetLines(const QList<QByteArray>& lines) {
    byProgram_ = true;
    setPlainText(cp1252::toUnicode(lines.join('\n')));
    byProgram_ = false;
}

int CommandListBox::Length() const {
    // The document counts one character per line break plus a final paragraph mark.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

// What goes over the limit is cut from the end of what was just typed or pasted.
void CommandListBox::Limit() {
    // Take 1020 characters with 10 pasted at position 100 and no line breaks. Length is 1030 and
    // cut = min(6, 10) = 6, so positions 104 to 110 are removed and added_ drops to 4. A typed
    // line break counts two in Length but one position, so one pass removes at least the excess.
    while (Length() > MaxLength && added_ > 0) {
        const int cut = std::min(Length() - MaxLength, added_);
        const int end = position_ + added_;
        QTextCursor cursor(document());
        cursor.setPosition(end - cut);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        added_ -= cut;
        byProgram_ = true;
        cursor.removeSelectedText();
        byProgram_ = false;
    }
}
