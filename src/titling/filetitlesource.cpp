/*
 * Wraps the host's title file as a title source: start re-aims the shared watcher at this path,
 * each watcher change becomes changed(), and read takes the file afresh.
 */
#include "titling/filetitlesource.h"

FileTitleSource::FileTitleSource(const QByteArray& path, TFileNotification& watcher, QObject* parent)
    : TitleSource(parent), path_(path), watcher_(watcher) {
    connect(&watcher_, &TFileNotification::OnChanged, this, [this](TFileNotification*) { emit changed(); });
}

void FileTitleSource::start() {
    watcher_.Stop();
    watcher_.setFileName(path_);
    watcher_.Start();
}

void FileTitleSource::stop() {
    watcher_.Stop();
}

TitleReading FileTitleSource::read() {
    return ReadTitle(path_);
}
