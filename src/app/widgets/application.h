#pragma once
// The application object: a QApplication that lets no exception cross Qt's event loop.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Any exception escaping an event handler goes to the application-wide handler.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Makes the metric-compatible "Tahoma" faces of /usr/share/wine/fonts available when they are installed.
void LoadTahomaFonts();
