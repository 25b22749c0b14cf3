#include "titling/titlesource.h"

void TitleSource::setFailure(int kind, const QByteArray& failure) {
    if (failure == failure_ && kind == failureKind_) return;
    // A failure that goes on with another detail (a field renamed twice) is one entry in the journal.
    const QByteArray journal = kind != 0 && kind != failureKind_ ? failure : QByteArray();
    failureKind_ = kind;
    failure_ = failure;
    emit failureChanged(failure_, journal);
}
