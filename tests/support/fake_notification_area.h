#pragma once
// A notification area for tests: it records what the tray icon component registers, and says whether a
// host is present as the test wishes.

#include "ui/notification_area.h"

#include <QList>

namespace testsupport {

class FakeNotificationArea : public NotificationArea {
public:
    void Add(const IconSource& source, const QString& text) override {
        ++adds;
        Modify(source, text);
        present = true;
    }
    void Modify(const IconSource& source, const QString& text) override {
        images.append(source.image);
        icon = source;
        tip = text;
    }
    void Remove() override { present = false; }
    bool Available() const override { return host; }
    void OpenMenu(QPoint position) override { menus.append(position); }
    QPoint CursorPosition() const override { return cursor; }

    bool host = true;
    bool present = false;
    int adds = 0;
    IconSource icon;
    QString tip;
    QList<int> images; // every picture given, in order
    QList<QPoint> menus;
    QPoint cursor{700, 750};
};

} // namespace testsupport
