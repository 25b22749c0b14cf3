#pragma once
// Captions of labels. The engine hands labels their captions in the settings' own convention: every "&"
// meant literally is doubled ("ROCK && ROLL") and a lone "&" marks a mnemonic. A QLabel without a buddy
// shows "&" as it is, so captions are turned into the text to show here, at the widget boundary.

#include <QByteArray>
#include <QString>

class QLabel;

// "&&" becomes "&"; a lone "&" (a mnemonic mark) is dropped. Windows-1252 in, Unicode out.
QString DisplayedCaption(const QByteArray& caption);

// Sets the label's text from a caption, shown as plain text.
void SetCaption(QLabel* label, const QByteArray& caption);
