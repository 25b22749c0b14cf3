#pragma once
// The service's application object: a QCoreApplication (no display, no Qt Gui) that lets no exception cross
// Qt's event loop.

#include <QCoreApplication>

class ServiceApplication : public QCoreApplication {
    Q_OBJECT
public:
    ServiceApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}

    // Any exception escaping an event handler goes to the application-wide handler.
    bool notify(QObject* receiver, QEvent* event) override;
};
