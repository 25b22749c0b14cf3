#pragma once
// What a title source raised: how many changes, and the journal texts of its failures in order.

#include "titling/titlesource.h"

#include <QList>

struct TitleSourceRecord {
    explicit TitleSourceRecord(TitleSource& source) {
        QObject::connect(&source, &TitleSource::changed, &source, [this] { ++changes; });
        QObject::connect(&source, &TitleSource::failureChanged, &source,
                         [this](const QByteArray&, const QByteArray& journal) {
                             if (!journal.isEmpty()) journaled.append(journal);
                         });
    }
    int changes = 0;
    QList<QByteArray> journaled;
};
