#pragma once
// The host's title file as a title source: the flow's watcher NotificationODL follows the file, each change
// it reports is a change of the source, and the title is the file's first line read at each run.

#include "titling/tfilenotification.h"
#include "titling/titlesource.h"

class FileTitleSource : public TitleSource {
    Q_OBJECT

public:
    // watcher: the flow's NotificationODL, which must outlive the source.
    FileTitleSource(const QByteArray& path, TFileNotification& watcher, QObject* parent = nullptr);

    QByteArray address() const override { return path_; }
    void start() override;
    void stop() override;
    TitleReading read() override;
    bool sendsUnknownTitle() const override { return true; }

private:
    QByteArray path_;
    TFileNotification& watcher_;
};
